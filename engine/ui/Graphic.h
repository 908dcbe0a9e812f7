#pragma once
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/UiMesh.h"

class Canvas;
class RectTransform;

// Base of everything drawn on a canvas. `color` is the authored colour (tweens animate it);
// `tint` is a multiplier owned by a Selectable's pressed and disabled states, so a tween and
// a button state never fight over one value. Only raycastTarget graphics are hit.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    Color tint{1, 1, 1, 1};

    Color DrawColor() const { return color * tint; }
    RectTransform* rectTransform() const;
    // The canvas whose layer draws this graphic.
    Canvas* canvas() const;

    // Geometry in the rect's own space; the default is one quad over the rect.
    virtual void PopulateMesh(UiMesh& mesh) const;
    // Whether a tap at this screen point lands on this graphic (ignoring what covers it): on an active object,
    // enabled, a raycast target, inside the rect and inside every enclosing Mask.
    bool Raycast(glm::vec2 screenPoint) const;
    // False for a mask's own graphic with showMaskGraphic off: hit but not painted.
    bool IsPainted() const;
    // The masks' rects that clip this graphic, innermost first.
    std::vector<RectTransform*> ClippingRects() const;

    void Awake() override;   // adds a RectTransform when the object has none
};

#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectLayout.h"

class Canvas;

// The rectangle of a UI element, laid out in its parent's rectangle, in reference-canvas
// units. The anchors are normalised points of the parent rect; the pivot is a normalised
// point of this rect; anchoredPosition places the pivot relative to the anchors' reference
// point; sizeDelta is the size beyond the anchors' span.
//
// Rotation and scale are the object's transform (localRotation, localScale), so ordinary
// transform tweens turn and scale UI. The layout also writes the pivot's position into
// transform.localPosition (x, y; z is left alone), so world positions of UI objects are
// meaningful and transform moves work too: a change someone made to localPosition is folded
// back into anchoredPosition at the next layout, and a position given before the first
// layout (Instantiate at a point) places the pivot there. Layout is resolved whenever a rect,
// matrix or hit test is asked for, and for the whole tree once a frame.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    void Apply(const RectLayout& layout);

    // The rect in this element's own space (relative to the pivot), reference units.
    Rect GetRect() const;
    glm::vec2 size() const { return GetRect().size(); }
    // Sets sizeDelta so the rect gets this size with the current anchors.
    void SetSize(glm::vec2 size);

    // The nearest enclosing canvas (this object's own included).
    Canvas* canvas() const;

    // Local (x, y, 0) to screen pixels, homogeneous (see Canvas::CanvasToScreen). False
    // outside a canvas, or for a world-space canvas without a camera.
    bool LocalToScreenMatrix(glm::mat4& out) const;
    glm::mat4 LocalToCanvas() const;
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    // Screen corners, order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    Rect ScreenBounds() const;
    glm::vec2 ScreenCenter() const;

    // The screen point lies inside this rect (rotation, scale and letterbox considered).
    bool Contains(glm::vec2 screenPoint) const;
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;
    // The screen point expressed in `rect`'s own space (relative to its pivot). The point
    // need not lie inside the rect. False when it cannot be mapped: no canvas, a rect scaled
    // to nothing or seen edge-on, or a point behind a world-space canvas's camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   glm::vec2& local);

    // Writes this element's layout (and its parents') into the transform now.
    void UpdateLayout() const;

private:
    friend class UiSpace;
    mutable glm::vec2 written_{0, 0};
    mutable const Object* layoutParent_ = nullptr;
    mutable bool laidOut_ = false;
};

#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

// A picture or a flat colour over its rect. Filled images show fillAmount (0..1) of the
// picture: a bar from one side (Horizontal, Vertical) or a clock sweep (Radial360).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills start Left (or Right), vertical ones Bottom (or Top); a radial sweep
    // starts at the middle of the given edge.
    enum class FillOrigin { Bottom, Right, Top, Left };

    Sprite sprite;                 // none: a flat colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;     // radial only
    bool preserveAspect = false;   // fit the sprite's shape inside the rect (simple, filled)
    float pixelsPerUnitMultiplier = 1;   // sliced: sprite pixels per reference unit

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);   // clamped to 0..1; NaN counts as 0

    // The rect actually painted: the rect, or the sprite-shaped part of it with preserveAspect.
    Rect DrawRect() const;
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;

private:
    void PopulateFilled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
    void PopulateSliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
    float fillAmount_ = 1;
};

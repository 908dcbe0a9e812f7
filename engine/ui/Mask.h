#pragma once
#include "engine/Component.h"

// Clips the drawing and hit testing of everything below its object to its RectTransform
// (a scroll view's viewport uses one). The renderer clips with the rects that
// Graphic::ClippingRects gives.
class Mask final : public Component {
public:
    bool showMaskGraphic = true;   // paint the mask object's own graphic
};

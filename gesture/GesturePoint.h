#pragma once
#include <cstdint>

// One sample of a drawing: a position (pixels in the pointer frame, y up) and the stroke it belongs to.
struct GesturePoint {
    float X = 0;
    float Y = 0;
    int32_t StrokeID = 0;
};

/*
 * Turns progress through a camera blend into the weight of the incoming shot.
 */
#include "engine/camera/CameraBlend.h"

#include <algorithm>

float CameraBlend::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        // A cut has full weight even at t = 0; the other curves run from 0 at t = 0 to 1 at t = 1.
        case CameraBlendStyle::Cut: return 1.0f;
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);      // flat at both ends
        case CameraBlendStyle::EaseIn: return t * t * (2 - t);             // flat start, straight end
        case CameraBlendStyle::EaseOut: return t * (1 + t - t * t);        // straight start, flat end
        case CameraBlendStyle::HardIn: return t * t * t;
        case CameraBlendStyle::HardOut: return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

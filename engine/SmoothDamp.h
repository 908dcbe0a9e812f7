#pragma once
#include <limits>

// Critically damped smoothing towards a moving target (the spring of Game Programming
// Gems 4, 1.10): fast at first, easing in, never overshooting. Call once a frame with
// the frame's time; `velocity` carries the smoothing state between calls (start it at 0).
// smoothTime is roughly the seconds to reach the target (taken as at least 0.0001);
// maxSpeed limits the speed in units per second.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

/*
 * Solves the spring over the whole step in closed form, so the decay factor stays between 0 and 1
 * however long a frame takes.
 */
#include "engine/SmoothDamp.h"

#include <algorithm>
#include <cmath>

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    // A cheap, accurate stand-in for exp(-k).
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float originalTarget = target;

    float change = current - target;
    if (std::isfinite(maxSpeed)) {
        const float maxChange = maxSpeed * smoothTime;
        change = std::clamp(change, -maxChange, maxChange);
    }
    // A cut distance means aiming at a nearer point: current 0, target 100, maxSpeed 10 and
    // smoothTime 0.5 clamp change from -100 to -5, so this step aims at 5.
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float next = target + (change + temp) * e;

    // Never pass the target: arrive on it and stop.
    if ((originalTarget - current > 0.0f) == (next > originalTarget)) {
        next = originalTarget;
        velocity = 0;
    }
    return next;
}

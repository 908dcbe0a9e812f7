/*
 * Keeps keyframes sorted by time with no two at the same time, and interpolates between
 * neighbours. AddKey maintains that order for the constructor and the factories too, and Evaluate
 * depends on it for its binary search.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k.time, k.value, k.interpolation);
}

AnimationCurve& AnimationCurve::AddKey(float time, float value, Interpolation interpolation) {
    // Finds the first key not earlier than time, which is either the key to replace or the place
    // to insert before.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) *it = {time, value, interpolation};
    else keys_.insert(it, {time, value, interpolation});
    return *this;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two checks above leave time strictly between the first and last keys, so next has a key
    // before it and is not end().
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    switch (a.interpolation) {
        case Interpolation::Constant: return a.value;
        // Between values 0 and 10, a quarter of the way gives u = 0.0625 * 2.5 = 0.15625, so the
        // result is 1.5625.
        case Interpolation::Smooth: u = u * u * (3 - 2 * u); break;
        case Interpolation::Linear: break;
    }
    return a.value + (b.value - a.value) * u;
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve{{0, value, Interpolation::Constant}}; }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, Interpolation::Linear}, {t1, v1, Interpolation::Linear}};
}

AnimationCurve AnimationCurve::Smooth(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, Interpolation::Smooth}, {t1, v1, Interpolation::Smooth}};
}

#pragma once
#include <vector>

// How a curve moves from one key to the next.
enum class Interpolation {
    Linear,    // straight line
    Smooth,    // eases out of the key and into the next (smoothstep), never overshoots
    Constant,  // holds the key's value until the next key
};

struct Keyframe {
    float time = 0;    // seconds
    float value = 0;
    Interpolation interpolation = Interpolation::Smooth;   // towards the next key
};

// A float over time from keys. Before the first key it holds the first value, after the
// last key the last value; an empty curve answers 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Inserts in time order; a key at the same time replaces the old one.
    AnimationCurve& AddKey(float time, float value, Interpolation interpolation = Interpolation::Smooth);
    float Evaluate(float time) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Smooth(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys_;
};

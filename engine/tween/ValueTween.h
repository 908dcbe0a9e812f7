#pragma once
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenNode.h"

// Interpolation of the value types a tween can drive, set up once when the tween starts.
namespace TweenMath {
template <class T>
struct Interpolator {
    void Prepare(const T&, const T&) {}
    T At(const T& a, const T& b, float t) const { return a + (b - a) * t; }
};

// Slerp the short way, with the angle worked out once rather than every frame.
template <>
struct Interpolator<glm::quat> {
    glm::quat near{1, 0, 0, 0};   // the end, on the start's side of the sphere
    float angle = 0;
    float invSin = 0;
    bool almostSame = true;
    void Prepare(const glm::quat& a, const glm::quat& b) {
        float d = glm::dot(a, b);
        near = d < 0 ? -b : b;
        d = d < 0 ? -d : d;
        almostSame = d > 1 - 1e-6f;
        if (!almostSame) {
            angle = std::acos(d);
            invSin = 1 / std::sin(angle);
        }
    }
    glm::quat At(const glm::quat& a, const glm::quat& b, float t) const {
        if (t == 0) return a;
        if (t == 1) return b;
        if (almostSame) return glm::normalize(a + (near - a) * t);
        float wa = std::sin((1 - t) * angle) * invSin, wb = std::sin(t * angle) * invSin;
        return glm::normalize(a * wa + near * wb);
    }
};

// The end of a relative tween.
template <class T>
T Offset(const T& start, const T& by) { return start + by; }
inline glm::quat Offset(const glm::quat& start, const glm::quat& by) { return glm::normalize(start * by); }
}  // namespace TweenMath

// A tween of one value through a getter and a setter. The start value is read when the
// tween first plays (after its delay) unless one was given.
template <class T>
class ValueTween : public TweenNode {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, double seconds)
        : TweenNode(seconds), getter(std::move(get)), setter(std::move(set)), endValue(end) {}

    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};
    TweenMath::Interpolator<T> interpolator;
    bool hasStart = false;

    void ChangeStartValue(const T& value) {
        startValue = value;
        hasStart = true;
        if (started) interpolator.Prepare(startValue, endValue);
    }

    void Release() override {
        getter = nullptr;
        setter = nullptr;
        TweenNode::Release();
    }

protected:
    bool Startup() override {
        if (!LinksAlive()) return false;
        if (!hasStart) startValue = getter ? getter() : T{};
        if (relative) endValue = TweenMath::Offset(startValue, endValue);
        interpolator.Prepare(startValue, endValue);
        return true;
    }
    void Render(double pos, int loopIndex, bool) override {
        if (setter) setter(interpolator.At(startValue, endValue, Progress(pos, loopIndex)));
    }
};

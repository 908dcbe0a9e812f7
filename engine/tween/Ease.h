#pragma once
#include <functional>
#include <string_view>

// Easing curves of the tween engine: normalised time [0, 1] to progress. Every named curve
// starts at exactly 0 and ends at exactly 1; back and elastic curves overshoot in between.
// Tweens default to OutQuad, sequences and delayed calls to Linear.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far back curves pull past their ends (the customary 1.70158, about 10%).
inline constexpr float kBackOvershoot = 1.70158f;

// A custom curve, e.g. an authored animation curve. It is used as given, ends included.
using EaseFunction = std::function<float(float)>;

// Progress of `ease` at time t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);
// "OutQuad" and so on; "Count" for out-of-range values.
std::string_view EaseName(Ease ease);
// Parses a name as EaseName writes it; false (and `out` untouched) when unknown.
bool ParseEase(std::string_view name, Ease& out);

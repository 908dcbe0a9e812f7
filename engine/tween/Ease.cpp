/*
 * Turns a normalised time into eased progress with one closed formula per curve, and converts
 * curves to names and back through a single table. EaseValue settles both ends before it picks a
 * formula, so the formulas only see times strictly between 0 and 1. EaseName and ParseEase share
 * kNames, whose index is the numeric value of the enum.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

// Small integer powers; std::pow costs far more on the per-frame path.
inline float Pow(float x, int n) {
    // Starts from x, so n must be at least 1. A negative base keeps its sign for odd n, which
    // OutBack needs for its cubic term.
    float r = x;
    for (int i = 1; i < n; ++i) r *= x;
    return r;
}

// Four parabolas of equal steepness, each shifted to its own centre and lifted so that neighbours
// meet at 1. At t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The order must follow the enum in Ease.h. A missing entry would still compile, shifting later
// names or leaving an empty one at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
}  // namespace

// The negated test below also sends NaN to 0. Without the end checks InExpo would start at 2^-10,
// and InCirc would take the root of a negative number past 1.
float EaseValue(Ease ease, float t) {
    // Exact ends for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    // c3 is c1 + 1 so that InBack ends on c3 - c1 = 1.
    constexpr float c1 = kBackOvershoot, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The halves of the InOut power curves meet at 0.5: here 2 * 0.25 on the left and 1 - 1 / 2 on
    // the right. The left factor is 2^(n-1), hence 4, 8 and 16 below.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - Pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Pow(1 - t, 3);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - Pow(1 - t, 4);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - Pow(-2 * t + 2, 4) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - Pow(1 - t, 5);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - Pow(-2 * t + 2, 5) / 2;
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
    // The square term wins early on, so progress dips below zero: about -0.088 at t = 0.5.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * Pow(t - 1, 3) + c1 * Pow(t - 1, 2);
    case Ease::InOutBack:
        return t < 0.5f ? (Pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (Pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
        // The phase 11.125 makes the sine -1 at t = 0.5, so both halves give 0.5 there.
        return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Count: break;
    }
    // Count and values outside the enum end up here and behave as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative enum value turns into a huge index, so the one upper bound check covers it too.
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Count");
}

bool ParseEase(std::string_view name, Ease& out) {
    // The match is exact, case included. "Count" is not in the table, so it does not parse.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

/*
 * Checks the easing curves as plain functions of time, along with the conversion between curves
 * and their names. A parameterised suite applies the shared rules to each enumerator below
 * Ease::Count, so a new curve is covered as soon as it joins the enum. The tests after it check
 * the shape of particular families, mostly by sampling at steps of 1/1000, and their lists are
 * written by hand, so a new curve must be added there separately.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Casting the integers from 0 up to Count relies on the enumerators being consecutive from zero
// with Count last; an explicit gap would produce values that name no curve.
std::vector<Ease> AllEases() {
    std::vector<Ease> out;
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) out.push_back(static_cast<Ease>(i));
    return out;
}

class EveryEase : public ::testing::TestWithParam<Ease> {};

// The comparisons are exact because a tween lands precisely on its target only if its curve
// returns precisely 1.
TEST_P(EveryEase, StartsAtExactlyZeroAndEndsAtExactlyOne) {
    Ease e = GetParam();
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    // Out-of-range times clamp to the ends (a step may overshoot a tween's length).
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // NaN fails all ordered comparisons, so a simple range check can let it through; it has to
    // count as the start, or it would spread into the animated value.
    EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f);
}

TEST_P(EveryEase, IsContinuousAtBothEnds) {
    // A curve whose formula misses its end would jump on the last frame.
    Ease e = GetParam();
    // The time lies just inside the range, so the formula itself is tested and not the clamp. The
    // tolerance leaves room for curves that do not quite reach zero: InExpo, 2^(10(t-1)), is still
    // about 0.001 here.
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
    EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f) << EaseName(e);
}

TEST_P(EveryEase, NameRoundTrips) {
    // Count is no curve, so a parse that reported success without writing its result would fail
    // the comparison.
    Ease parsed = Ease::Count;
    ASSERT_TRUE(ParseEase(EaseName(GetParam()), parsed));
    EXPECT_EQ(parsed, GetParam());
}

// The curve's name becomes the test's suffix, so names must be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(AllEases()),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The InOut rows show the halving: at 0.25 InOutQuad is half of InQuad at 0.5, 0.25 / 2 =
    // 0.125. InExpo at 0.5 is 2^-5 = 1/32.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, PolynomialFamiliesNeverTurnBack) {
    const Ease monotonic[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                              Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                              Ease::OutCirc,   Ease::InOutCirc};
    for (Ease e : monotonic) {
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            float v = EaseValue(e, i / 1000.0f);
            ASSERT_GE(v, prev - 1e-6f) << EaseName(e) << " at " << i / 1000.0f;
            ASSERT_LE(v, 1.0f + 1e-6f) << EaseName(e);
            // Keeping the highest value so far, and not just the last one, stops many tiny drops
            // within the tolerance from adding up unnoticed.
            prev = std::max(prev, v);
        }
    }
}

// These curves do turn back, so they are held to the range between 0 and 1 instead of to a steady
// rise.
TEST(Ease, BouncesStayBetweenTheEnds) {
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce})
        for (int i = 0; i <= 1000; ++i) {
            float v = EaseValue(e, i / 1000.0f);
            ASSERT_GE(v, -1e-6f) << EaseName(e);
            ASSERT_LE(v, 1.0f + 1e-6f) << EaseName(e);
        }
}

TEST(Ease, BackCurvesOvershootByAboutTenPercent) {
    float maxOut = 0, minIn = 0;
    for (int i = 0; i <= 1000; ++i) {
        maxOut = std::max(maxOut, EaseValue(Ease::OutBack, i / 1000.0f));
        minIn = std::min(minIn, EaseValue(Ease::InBack, i / 1000.0f));
    }
    // The customary overshoot of 1.70158 peaks at 1.0998 (and dips to -0.0998 going in).
    EXPECT_NEAR(maxOut, 1.0998f, 1e-3f);
    EXPECT_NEAR(minIn, -0.0998f, 1e-3f);
}

TEST(Ease, ElasticOvershootsAndSettles) {
    float maxOut = 0;
    for (int i = 0; i <= 1000; ++i) maxOut = std::max(maxOut, EaseValue(Ease::OutElastic, i / 1000.0f));
    EXPECT_GT(maxOut, 1.3f);
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.95f), 1.0f, 0.01f);
}

TEST(Ease, UnknownNameIsRejected) {
    Ease e = Ease::Linear;
    EXPECT_FALSE(ParseEase("outquad", e));   // names are case-sensitive
    // Count is an enumerator but only marks the end, so its name must not parse.
    EXPECT_FALSE(ParseEase("Count", e));
    // A failed parse leaves the output alone, so a caller's default survives.
    EXPECT_EQ(e, Ease::Linear);
}

}  // namespace

#include "engine/SmoothDamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs `seconds` of frames of `dt` from `from` towards `to`; returns the last value.
float Glide(float from, float to, float& velocity, float smoothTime, float seconds, float dt = kFrame) {
    float x = from;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) x = SmoothDamp(x, to, velocity, smoothTime, dt);
    return x;
}

}  // namespace

TEST(SmoothDamp, OneStepFollowsTheSpringFormula) {
    // From 0 towards 10, smooth time 0.1, one 1/60 s frame, at rest: worked by hand.
    const float omega = 20, k = omega * kFrame;
    const float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = -10, temp = (0 + omega * change) * kFrame;
    float v = 0;
    float x = SmoothDamp(0, 10, v, 0.1f, kFrame);
    EXPECT_NEAR(x, 10 + (change + temp) * e, 1e-5f);
    EXPECT_NEAR(v, (0 - omega * temp) * e, 1e-4f);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 10);
}

TEST(SmoothDamp, ApproachesWithoutEverPassingTheTargetInEitherDirection) {
    struct Case {
        float from, to;
    } cases[] = {{0, 30}, {30, -60}, {-5, -4.5f}, {60, 59.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        float v = 0, x = c.from, prevGap = std::fabs(c.to - c.from);
        for (int i = 0; i < 120; ++i) {
            x = SmoothDamp(x, c.to, v, 0.1f, kFrame);
            float gap = std::fabs(c.to - x);
            ASSERT_LE(gap, prevGap + 1e-6f) << "frame " << i;
            ASSERT_TRUE(c.to > c.from ? x <= c.to : x >= c.to) << "overshot at frame " << i;
            prevGap = gap;
        }
        EXPECT_NEAR(x, c.to, 1e-3f) << "two seconds is twenty smooth times: there";
    }
}

TEST(SmoothDamp, ArrivesOnATargetItWouldPassAndStops) {
    // A fast approach whose next step would cross the target lands on it with no speed left.
    float v = 500;
    float x = SmoothDamp(9.9f, 10, v, 0.1f, kFrame);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(v, 0);
    // At the target and at rest, it stays.
    x = SmoothDamp(x, 10, v, 0.1f, kFrame);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(v, 0);
}

TEST(SmoothDamp, SmoothTimeSetsThePace) {
    float vFast = 0, vSlow = 0;
    float fast = Glide(0, 10, vFast, 0.1f, 0.1f);
    float slow = Glide(0, 10, vSlow, 0.5f, 0.1f);
    EXPECT_GT(fast, 5) << "one smooth time covers most of the way";
    EXPECT_LT(slow, fast);
    // A smooth time of zero (or less) is taken as a tiny one: it arrives in a frame or two,
    // never divides by zero.
    float v = 0;
    float x = SmoothDamp(0, 10, v, 0, kFrame);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_NEAR(x, 10, 1e-3f);
}

TEST(SmoothDamp, BarelyDependsOnTheFrameRate) {
    float v60 = 0, v30 = 0;
    float at60 = Glide(0, 10, v60, 0.1f, 0.1f, 1.0f / 60);
    float at30 = Glide(0, 10, v30, 0.1f, 0.1f, 1.0f / 30);
    EXPECT_NEAR(at60, at30, 0.1f);
}

TEST(SmoothDamp, MaxSpeedCapsHowFarItGoesPerSecond) {
    float v = 0;
    float x = Glide(0, 100, v, 0.1f, 0.5f);
    float capped = 0, vc = 0;
    for (int i = 0; i < 30; ++i) capped = SmoothDamp(capped, 100, vc, 0.1f, kFrame, 20);
    EXPECT_GT(x, 95);
    EXPECT_LE(capped, 20 * 0.5f + 0.5f) << "at most about 20 units a second";
    EXPECT_GT(capped, 5);
}

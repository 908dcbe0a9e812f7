/*
 * Checks frame time statistics, the choice of the next frame slot, and the recognition of software
 * renderers by name. Times are passed in as plain values, so nothing here has to sleep or measure.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/FramePacer.h"
#include "platform/FrameTimeReport.h"
#include "platform/GlRenderer.h"

namespace {

TEST(FrameTimeReportTest, SummaryOfKnownFrameTimes) {
    FrameTimeReport r;
    EXPECT_EQ(r.Summarise().frames, 0u) << "nothing measured yet";
    // 100 frames: 1..100 ms, so the ranks are the values themselves.
    for (int ms = 100; ms >= 1; --ms) r.Add(ms / 1000.0);
    r.Add(-1);   // a clock step backwards is no frame
    auto s = r.Summarise();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_NEAR(s.mean, 50.5, 1e-9);
    EXPECT_NEAR(s.p50, 50, 1e-9);
    EXPECT_NEAR(s.p95, 95, 1e-9);
    EXPECT_NEAR(s.p99, 99, 1e-9);
    EXPECT_NEAR(s.worst, 100, 1e-9);
    // The rate follows from the mean: 1000 / 50.5 ms is about 19.8 frames a second.
    EXPECT_NEAR(s.fps, 100 / 5.05, 1e-9);
    EXPECT_NE(FrameTimeReport::Describe(s).find("p95 95.0"), std::string::npos);
}

TEST(FramePacerTest, SlotsFollowThePeriodWithoutBursts) {
    using namespace std::chrono;
    using C = FramePacer::Clock;
    // With slots at 16 and 32 ms, a frame at 20 is late but keeps slot 16, so the next is due at
    // 32, not 36. At 50 ms the beat is given up, or the missed slots would be made good in a
    // burst.
    const C::duration period = milliseconds(16);
    const C::time_point t0{};
    struct Case {
        const char* what;
        C::time_point last, now, slot;
    } cases[] = {
        {"a quick frame waits for its slot", t0, t0 + milliseconds(5), t0 + milliseconds(16)},
        {"a little late: no wait, the slot keeps the beat", t0, t0 + milliseconds(20), t0 + milliseconds(16)},
        {"far behind: start again from now", t0, t0 + milliseconds(50), t0 + milliseconds(50)},
    };
    for (const auto& c : cases) EXPECT_EQ(FramePacer::NextSlot(c.last, c.now, period), c.slot) << c.what;
    FramePacer uncapped(0);
    EXPECT_EQ(uncapped.Wait(), 0) << "0 is uncapped";
}

TEST(GlRendererTest, SoftwareRenderersAreKnownByName) {
    EXPECT_TRUE(GlRenderer::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(GlRenderer::IsSoftwareRenderer("Google SwiftShader"));
    EXPECT_FALSE(GlRenderer::IsSoftwareRenderer("Mali-G57 MC2"));
    // The driver text mentions LLVM, which alone must not mark a hardware renderer as software.
    EXPECT_FALSE(GlRenderer::IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
}

}  // namespace

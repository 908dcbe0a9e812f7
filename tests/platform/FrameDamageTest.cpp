/*
 * Checks which part of the screen has to be redrawn when one frame's list of draws is compared
 * with the last one's. A FrameDamage object remembers the previous frame, so the tests feed it
 * frames in sequence and look at the box that End returns. A separate test covers turning two
 * corner points into a clipped pixel box.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/FrameDamage.h"

namespace {

using Box = FrameDamage::Box;
struct Draw {
    uint64_t fingerprint;
    Box box;
};

// Runs one whole frame in the order the class needs: Begin, the draws, End. The result depends on
// the frame d saw before.
Box Frame(FrameDamage& d, const std::vector<Draw>& draws, uint64_t whole = 1, int w = 100, int h = 100) {
    d.Begin(w, h);
    for (const Draw& x : draws) d.Add(x.fingerprint, x.box);
    return d.End(whole);
}

// Boxes are x, y, width, height.
const Draw kBack{1, {0, 0, 100, 100}}, kA{2, {10, 10, 5, 5}}, kB{3, {50, 50, 10, 10}}, kC{4, {80, 0, 10, 10}};

struct Case {
    const char* what;
    std::vector<Draw> before, after;
    Box damage;
};

TEST(FrameDamage, TheDamageIsTheBoxOfTheDrawsThatDiffer) {
    // In "a draw moved" the old place spans x 10 to 15 and the new one 20 to 25, so the damage is
    // 10 to 25, 15 wide.
    const Case cases[] = {
        {"nothing changed", {kBack, kA, kB}, {kBack, kA, kB}, {0, 0, 0, 0}},
        {"a draw moved", {kBack, kA, kB}, {kBack, {2, {20, 10, 5, 5}}, kB}, {10, 10, 15, 5}},
        {"a draw changed in place", {kBack, kA, kB}, {kBack, {9, kA.box}, kB}, kA.box},
        {"a draw hidden", {kBack, kA, kB, kC}, {kBack, kB, kC}, kA.box},
        {"a draw shown", {kBack, kB, kC}, {kBack, kA, kB, kC}, kA.box},
        // The one paired in order keeps its pixels; the other is drawn again where it is.
        {"two draws swapped", {kBack, kA, kB}, {kBack, kB, kA}, kA.box},
        {"the last draw gone", {kBack, kA, kB}, {kBack, kA}, kB.box},
        {"the first draw gone", {kBack, kA}, {kA}, kBack.box},
        {"a box past the frame is clipped", {kBack}, {kBack, {7, {90, 90, 40, 40}}}, {90, 90, 10, 10}},
    };
    for (const Case& c : cases) {
        FrameDamage d;
        // Only sets the starting state; its own result would be the full frame.
        Frame(d, c.before);
        EXPECT_EQ(Frame(d, c.after), c.damage) << c.what;
    }
}

TEST(FrameDamage, EverythingIsDamagedWhenTheFrameAsAWholeIsNew) {
    const Box all{0, 0, 100, 100};
    FrameDamage d;
    EXPECT_EQ(Frame(d, {kA}), all) << "the first frame";
    EXPECT_EQ(Frame(d, {kA}), Box(0, 0, 0, 0));
    EXPECT_EQ(Frame(d, {kA}, 2), all) << "the camera moved";
    d.Forget();
    EXPECT_EQ(Frame(d, {kA}, 2), all) << "the last frame was not kept";
    EXPECT_EQ(Frame(d, {kA}, 2, 100, 120), Box(0, 0, 100, 120)) << "a new size";
    // Size and whole value match the frame before, so the full damage can only come from
    // AddEverywhere.
    d.Begin(100, 120);
    d.AddEverywhere(5);
    EXPECT_EQ(d.End(2), Box(0, 0, 100, 120)) << "a draw that reaches behind the eye";
}

TEST(FrameDamage, BoxesAroundPointsAreGrownAndClipped) {
    // Grown by 1, x runs from 9.2 to 31.5. Rounded outwards that is 9 to 32, so 23 wide.
    EXPECT_EQ(FrameDamage::Around({10.2f, 20.7f}, {30.5f, 40.0f}, 1, 100, 100), Box(9, 19, 23, 22));
    EXPECT_EQ(FrameDamage::Around({-50, -50}, {5, 5}, 2, 100, 100), Box(0, 0, 7, 7));
    EXPECT_EQ(FrameDamage::Around({200, 200}, {300, 300}, 2, 100, 100), Box(0, 0, 0, 0)) << "off the frame";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FrameDamage::Around({nan, 0}, {1, 1}, 0, 100, 100), Box(0, 0, 100, 100)) << "unknown: anywhere";
    // 1e30 fits in no int, yet the box must still come out clipped to the frame.
    EXPECT_EQ(FrameDamage::Around({-1e30f, 0}, {1e30f, 1}, 0, 100, 100), Box(0, 0, 100, 1)) << "huge but finite";
}

}  // namespace

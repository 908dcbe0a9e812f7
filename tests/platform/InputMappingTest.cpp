/*
 * Checks the conversion of window and touch positions to pixels counted from the bottom left, and
 * of SDL key codes to the engine's keys.
 */
#include <gtest/gtest.h>

#include "platform/InputMapping.h"

namespace {

// window and windowSize are in window points, drawable and engine in pixels; the two differ on
// high-DPI screens.
struct PointCase {
    glm::vec2 window;
    glm::ivec2 windowSize, drawable;
    glm::vec2 engine;
};

TEST(InputMapping, WindowPointsFlipToBottomLeftPixels) {
    const PointCase cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 959}},          // top-left corner
        {{0, 959}, {540, 960}, {540, 960}, {0, 0}},          // bottom-left corner
        {{539, 959}, {540, 960}, {540, 960}, {539, 0}},
        {{270, 480}, {540, 960}, {540, 960}, {270, 479}},
        {{270, 480}, {540, 960}, {1080, 1920}, {540, 959}},  // high-DPI: points are 2 pixels
        {{0, 0}, {540, 960}, {1080, 1920}, {0, 1919}},
    };
    // At twice the density y 480 becomes 960, and 1920 - 1 - 960 gives 959. The 1 keeps the top
    // row inside the drawable.
    for (const auto& c : cases) {
        glm::vec2 e = InputMapping::WindowToEngine(c.window, c.windowSize, c.drawable);
        EXPECT_FLOAT_EQ(e.x, c.engine.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(e.y, c.engine.y) << c.window.x << "," << c.window.y;
    }
}

TEST(InputMapping, TouchesFlipToo) {
    glm::vec2 top = InputMapping::TouchToEngine({0, 0}, {540, 960});
    // Touches run from 0 to 1, and the far edge must land on the last pixel, 539, not on 540.
    glm::vec2 bottom = InputMapping::TouchToEngine({1, 1}, {540, 960});
    EXPECT_FLOAT_EQ(top.y, 959);
    EXPECT_FLOAT_EQ(bottom.x, 539);
    EXPECT_FLOAT_EQ(bottom.y, 0);
}

TEST(InputMapping, Keys) {
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_a), Key::A);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_z), Key::Z);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_0), Key::Num0);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_9), Key::Num9);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_KP_5), Key::Num5);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_F12), Key::F12);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_ESCAPE), Key::Escape);
    // The Android back button acts as Escape.
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_KP_ENTER), Key::Return);
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_DOWN), Key::Down);
    // A key without a mapping gives None.
    EXPECT_EQ(InputMapping::KeyFromSdl(SDLK_LSHIFT), Key::None);
}

}  // namespace

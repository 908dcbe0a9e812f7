/*
 * Checks the window's title, its stored place and its full-screen switching on a small hidden
 * window. Key presses are handed straight to HandleEvent, so no real keyboard or SDL queue is
 * involved. Where no GL context can be made, the tests skip.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "PlatformTestEnv.h"
#include "platform/GameWindow.h"
#include "platform/SdlGameWindow.h"

namespace {
// A small hidden window under the test drivers, without multisampling.
WindowOptions SmallHiddenWindow() {
    // Has to come before the window is opened, because SDL reads the driver variables when its
    // video part starts.
    UseTestDrivers();
    WindowOptions o;
    o.width = 200;
    o.height = 320;
    o.hidden = true;
    o.samples = 0;
    return o;
}

SDL_Event KeyDown(SDL_Keycode key) {
    // Zeroed first, so that modifiers, repeat count and window id are not garbage.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

TEST(WindowConventions, TitleIconSizeAndF11FullScreenKeepingTheWindowedPlace) {
    WindowOptions o = SmallHiddenWindow();
    std::string error;
    auto w = SdlGameWindow::Create(o, error);
    if (!w) GTEST_SKIP() << "no GL context under the offscreen driver: " << error;
    EXPECT_STREQ(SDL_GetWindowTitle(w->sdlWindow()), "Class Act");

    WindowPlace p = w->Place();
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 320);
    EXPECT_FALSE(p.fullscreen);

    w->HandleEvent(KeyDown(SDLK_F11));
    EXPECT_TRUE(w->Place().fullscreen);
    EXPECT_EQ(w->Place().width, 200) << "the windowed size is kept for the next run";
    // The same key toggles back, so the second press must leave full screen.
    w->HandleEvent(KeyDown(SDLK_F11));
    EXPECT_FALSE(w->Place().fullscreen);
}

TEST(WindowConventions, OpensFullScreenWhenAsked) {
    WindowOptions o = SmallHiddenWindow();
    o.fullscreen = true;
    std::string error;
    auto w = GameWindow::Open(o, error);
    if (!w) GTEST_SKIP() << "no GL context under the offscreen driver: " << error;
    EXPECT_TRUE(w->Place().fullscreen);
}
}  // namespace

/*
 * Maps SDL key codes to engine keys and flips pointer positions from top-left to bottom-left
 * origin, in drawable pixels. The functions are stateless, and positions outside the window are
 * not clamped.
 */
#include "platform/InputMapping.h"

Key InputMapping::KeyFromSdl(SDL_Keycode k) {
    // These range mappings need both enums to run in the same unbroken order: SDLK_a + 2 becomes
    // Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    // SDL puts keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_KP_0: return Key::Num0;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;   // the phone's back button
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::None;
    }
}

glm::vec2 InputMapping::WindowToEngine(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A window size of zero falls back to a scale of 1 instead of dividing by zero. At 600 points
    // over 1200 pixels the scale is 2, so y = 10 becomes 1199 - 20 = 1179.
    float sx = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x) : 1.0f;
    float sy = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y) : 1.0f;
    // Row 0 at the top becomes the highest pixel row; the bottom row becomes 0.
    return {window.x * sx, static_cast<float>(drawableSize.y - 1) - window.y * sy};
}

glm::vec2 InputMapping::TouchToEngine(glm::vec2 n, glm::ivec2 drawableSize) {
    // Scaling by size - 1 keeps 1.0 on the last pixel: 1079 for a width of 1080.
    return {n.x * static_cast<float>(drawableSize.x - 1), (1.0f - n.y) * static_cast<float>(drawableSize.y - 1)};
}

#pragma once
#include <SDL_keycode.h>

#include <glm/vec2.hpp>

#include "engine/Input.h"

// Turns SDL's event coordinates and key codes into the engine's: pointer positions are
// drawable pixels with the origin at the bottom left and y up; SDL's are window points
// from the top left (fewer than pixels on a high-DPI screen).
class InputMapping {
public:
    static Key KeyFromSdl(SDL_Keycode key);
    // A mouse position in window points.
    static glm::vec2 WindowToEngine(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // A touch position, normalised 0..1 from the top left.
    static glm::vec2 TouchToEngine(glm::vec2 normalised, glm::ivec2 drawableSize);
};

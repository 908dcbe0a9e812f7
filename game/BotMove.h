#pragma once
#include <glm/vec2.hpp>

// One step of a finger driven by a bot or a script. Positions are pointer pixels.
struct BotMove {
    enum class Kind { Wait, Tap, Press, MoveTo, Release };
    Kind kind = Kind::Wait;
    glm::vec2 at{0, 0};
    float seconds = 0.1f;   // Wait: how long; Tap: the pause after it; MoveTo: how long the glide takes

    static BotMove WaitFor(float s) { return {Kind::Wait, {}, s}; }
    static BotMove TapAt(glm::vec2 p, float pauseAfter = 0.25f) { return {Kind::Tap, p, pauseAfter}; }
    static BotMove PressAt(glm::vec2 p) { return {Kind::Press, p, 0}; }
    static BotMove MoveTo(glm::vec2 p, float s = 0) { return {Kind::MoveTo, p, s}; }
    static BotMove Lift() { return {Kind::Release, {}, 0}; }
};

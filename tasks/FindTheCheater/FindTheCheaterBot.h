#pragma once
#include <glm/vec2.hpp>

#include "game/BotMove.h"

class Level;

// Plays find the cheater like a sharp-eyed teacher, through the real pointer only: taps
// the start button, and whenever a student leans over, drags the view in strokes until
// the reticle sits on the cheater, then keeps it there until the meter fills.
class FindTheCheaterBot {
public:
    static BotMove Play(Level& level);

    // A stroke: at most this long (pixels), centred on the screen so it stays clear of the
    // bars at the top and the bottom.
    static constexpr float kMaxStroke = 300;
    static constexpr float kStrokeSeconds = 0.25f;
    // Close enough: the reticle is well inside the student's detect box.
    static constexpr float kOnTarget = 10;

private:
    struct Stroke {
        bool pressed = false;
        bool moved = false;
        glm::vec2 end{0};
    };
    static Stroke stroke_;
};

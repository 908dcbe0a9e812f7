#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "app/BotMovePlayer.h"
#include "game/BotMove.h"
#include "game/LevelType.h"

class Level;
class Object;

// Plays the game like a competent player, through the real input path only: it looks at
// what is on screen and taps, holds and drags where a player would. Menus, the claim, ads
// and dialogs are handled here; each task brings its own bot (tasks/TaskList.h).
class Autoplay {
public:
    // Stops once `days` school days have been completed (none: plays on for ever).
    explicit Autoplay(std::optional<int> days, bool doublePay = false);

    // Decides and injects this frame's input; false once the run is over.
    bool BeforeFrame();
    bool finished() const { return finished_; }
    int taps() const { return player_.taps(); }
    // The move a player would make now, without making it: the web page's browser test
    // makes it with the browser's own touch events.
    BotMove Suggest() { return Decide(); }

private:
    BotMove Decide();

    std::optional<int> days_;
    bool doublePay_ = false;
    const Level* doubleTriedOn_ = nullptr;   // the level whose double pay was tried
    int doubleTries_ = 0;
    int startDay_ = -1;
    bool finished_ = false;
    BotMovePlayer player_;     // the move in progress; the next decision waits for it
};

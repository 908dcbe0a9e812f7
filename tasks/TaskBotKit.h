#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "game/BotMove.h"
#include "game/Level.h"

class Object;

// Helpers for the bots: the first live (active, enabled, interactable) button under
// `root`, or none; and where an object is on screen, in pointer pixels.
Object* FirstLiveButton(Object* root);
std::optional<glm::vec2> ScreenPointOf(const Object* object);

// Keeps a drag point on the play area: 8 px from the sides and the bottom, below the HUD.
glm::vec2 ClampToPlayArea(glm::vec2 p);
// The strokes that drag a finger by `drag` from `start`: one while it fits on the play
// area, more (up to four) when it does not; holds `hold` seconds before the last lift.
std::vector<BotMove> DragStrokes(glm::vec2 start, glm::vec2 drag, float moveSeconds, float hold);
// One frame of an aim drag with the finger down: `onTarget` once within 4 px of `drag`,
// else a move toward it of at most 150 px, or a lift where the play area ends (the bot then
// starts a new stroke).
BotMove AimDragStep(glm::vec2 drag, float moveSeconds, BotMove onTarget);

// What a bot remembers of the level it plays: kept while that level runs, fresh (a
// value-initialised `Memory`) for the next one.
template <class Memory>
Memory& BotMemoryOf(Level& level) {
    static Ref<Level> of;
    static Memory memory;
    if (of.get() != &level) {
        of = Ref<Level>(&level);
        memory = Memory{};
    }
    return memory;
}

// A command's optional hold: "" when `arg` is a number of seconds from 0 to 60, else why not.
std::string CheckHoldSeconds(const std::string& arg);
// The hold at args[index] in seconds, 0 when the command was given none.
float HoldSeconds(const std::vector<std::string>& args, size_t index);

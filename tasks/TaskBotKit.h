#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "game/BotMove.h"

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

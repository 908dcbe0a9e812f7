#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "game/BotMove.h"

// A finger drawing a tick or a cross in a box, the way people do: a short leg down and a
// long flick up for a tick, two crossing lines for a cross, each a little turned, sized and
// bowed by the seed. Points are pointer pixels (origin bottom left, y up). The autoplay bot
// and the `mark` script command both draw with it.
namespace MarkStroke {

// The strokes of one mark inside a box centred at `centre`, `size` pixels wide and high.
std::vector<std::vector<glm::vec2>> Strokes(bool tick, glm::vec2 centre, glm::vec2 size, uint32_t seed);

// The same as finger moves: press at each stroke's start, one move a frame along it, lift;
// a short pause between the two lines of a cross (well inside the box's wait before it
// classifies, so both lines make one mark).
std::vector<BotMove> Moves(bool tick, glm::vec2 centre, glm::vec2 size, uint32_t seed);

inline constexpr float kPauseBetweenStrokes = 0.15f;   // seconds

}  // namespace MarkStroke

#pragma once
#include <cstdint>
#include <vector>

// The game's icon, drawn in code at any size: a framed green chalkboard with a chalk tick
// and a red apple. The window uses it, and the build writes the desktop icons from it.
class GameIcon {
public:
    // RGBA8, top row first, size x size pixels, with soft (anti-aliased) edges.
    static std::vector<uint8_t> Draw(int size);
};

#pragma once

// The eight faces of every character, in the order of their face objects.
enum class Expression : int {
    Happy = 0,
    Idle = 1,
    Mouth = 2,
    Nerd = 3,
    Shocked = 4,
    TeethFace = 5,
    HappyTeeth = 6,
    Sad = 7,
};

inline constexpr int kExpressionCount = 8;

#pragma once
#include "engine/Color.h"

// Tints a Selectable lays over its target graphic in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

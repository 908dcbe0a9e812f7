#pragma once
#include "engine/Color.h"

// The game's colours, shared by every screen and task so the game reads as one.
namespace Palette {
inline const Color Ink = ColorHex(0x263238);          // dark text on light cards
inline const Color Navy = ColorHex(0x1A3A6B);         // banners and headers
inline const Color Orange = ColorHex(0xFB8C00);       // the main action of a task
inline const Color Right = ColorHex(0x2E9E44);        // right answers, ticks, "let go"
inline const Color Wrong = ColorHex(0xD8352B);        // wrong answers, crosses, "principal"
inline const Color Gold = ColorHex(0xFFD54F);         // highlights, stars, cash
inline const Color Paper = ColorHex(0xFFF8E7);        // sheets and cards
inline const Color Violet = ColorHex(0x5E35B1);       // secondary buttons
inline const Color Hint = ColorHex(0x263238, 0.82f);  // the backdrop of hints and prompts
inline const Color Shadow = ColorHex(0x000000, 0.35f);
}  // namespace Palette

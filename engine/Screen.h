#pragma once

// The drawable size in pixels (a window, or the headless virtual screen of the same
// default size). Pointer positions use this frame: origin bottom left, y up.
class Screen {
public:
    static inline int width = 540;
    static inline int height = 960;
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

#pragma once
#include <cstdint>

// A number for each upload of pixels or vertices to the GPU, never repeated in a run: a draw
// whose stamps are the same as last frame's shows the same texture and geometry.
inline uint64_t NextGpuStamp() {
    static uint64_t last = 0;   // the GL thread's only
    return ++last;
}

#pragma once
#include <cstdint>
#include <vector>

// The next smaller mipmap level of an RGBA image: each texel the rounded mean of a 2x2
// block (an odd last row or column is counted twice), at least 1x1.
struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
MipLevel HalveRgba(const uint8_t* rgba, int width, int height);

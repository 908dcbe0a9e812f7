/*
 * Shrinks an RGBA image to half its size by averaging 2x2 blocks, channel by channel.
 */
#include "platform/MipLevels.h"

#include <algorithm>

MipLevel HalveRgba(const uint8_t* src, int w, int h) {
    MipLevel out;
    out.width = std::max(1, w / 2);
    out.height = std::max(1, h / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters when a side is 1: the second row would be row 1, past the end, so row
        // 0 is read twice.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * w * 4;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * 4;
        uint8_t* row = out.rgba.data() + static_cast<size_t>(y) * out.width * 4;
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives 1, not 0.
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
    }
    return out;
}

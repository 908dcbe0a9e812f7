/*
 * Checks an RGBA image, flips its rows in a copy and encodes that with stb_image_write, whose
 * implementation is compiled in here with static linkage.
 */
#include "platform/PngWriter.h"

#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

bool PngWriter::WriteBottomUp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                              std::string& error) {
    // The exact size match keeps the row copies below in bounds; the cast makes the product size_t
    // instead of int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    // With height 3, output row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row, rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

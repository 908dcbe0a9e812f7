#pragma once
#include <cstdint>
#include <string>
#include <vector>

// PNG files of RGBA8 images held bottom row first (as GL reads them back).
class PngWriter {
public:
    // Writes the image top row first, as image viewers expect; alpha is kept as given.
    static bool WriteBottomUp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                              std::string& error);
};

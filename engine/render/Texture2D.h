#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"

// An RGBA8 image in memory. Pixel (0, 0) is the bottom-left corner (texture coordinates
// (0, 0)). Writes change the memory copy only; Apply() bumps the version so the renderer
// uploads it again before the next draw.
class Texture2D {
public:
    Texture2D(int width, int height, Color fill = Colors::White, std::string name = "");
    static std::shared_ptr<Texture2D> Create(int width, int height, Color fill = Colors::White, std::string name = "");

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    Color GetPixel(int x, int y) const;                 // clamped to the edges
    Color GetPixelBilinear(float u, float v) const;     // texture coordinates in [0, 1]
    void SetPixel(int x, int y, Color c);               // ignored outside the image
    void Fill(Color c);
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    const std::vector<uint8_t>& data() const { return pixels_; }   // rows bottom to top, RGBA
    std::vector<uint8_t>& mutableData() { return pixels_; }

    bool linearFilter = true;
    bool repeat = false;

private:
    int width_, height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

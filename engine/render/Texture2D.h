#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

// An RGBA8 image in memory. Pixel (0, 0) is the bottom-left corner (texture coordinates
// (0, 0)). Writes change the memory copy only; Apply() bumps the version so the renderer
// uploads it again before the next draw.
//
// Procedural art may be painted later (PaintLater): its pixels are made at the first read,
// write or upload, and may go again once the GPU holds its copy (ReleasePixels), since they
// can always be painted anew. A write from anywhere but the painter makes the pixels the
// texture's own, kept from then on.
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

    const std::vector<uint8_t>& data() const {   // rows bottom to top, RGBA
        EnsurePixels();
        return pixels_;
    }
    std::vector<uint8_t>& mutableData() {
        Changing();
        return pixels_;
    }

    // Drops the pixels now; `paint` draws them onto the fill colour when they are next needed.
    void PaintLater(std::function<void(Texture2D&)> paint);
    bool repaintable() const { return static_cast<bool>(paint_); }
    bool hasPixels() const { return hasPixels_; }
    // Lets a repaintable texture's pixels go; false (and nothing changed) for any other.
    bool ReleasePixels();

    // A copy with its own pixels (version starts fresh), e.g. a working copy of a mask.
    std::shared_ptr<Texture2D> Clone(std::string name = "") const;
    // Copies every pixel of a texture of the same size; false (and nothing copied) otherwise.
    bool CopyPixelsFrom(const Texture2D& other);

    // Procedural drawing in pixel units (pixel centres at +0.5). Edges are antialiased;
    // Replace mixes towards the colour by coverage, Over alpha-blends the colour on top.
    enum class Blend { Replace, Over };
    void FillRect(int x, int y, int width, int height, Color c, Blend blend = Blend::Replace);
    void FillCircle(glm::vec2 centre, float radius, Color c, Blend blend = Blend::Replace);
    void DrawLine(glm::vec2 from, glm::vec2 to, float thickness, Color c, Blend blend = Blend::Replace);
    // Writes one pixel mixed by coverage 0..1; ignored outside the image.
    void PaintPixel(int x, int y, Color c, float coverage, Blend blend = Blend::Replace);

    // PNG files (rows are flipped so pixel (0, 0) stays the bottom-left). Null with a
    // logged error naming the file when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPNG(const std::string& path);
    static std::shared_ptr<Texture2D> DecodePNG(const std::vector<uint8_t>& bytes, std::string name = "");
    std::vector<uint8_t> EncodePNG() const;
    bool SavePNG(const std::string& path) const;

    bool linearFilter = true;
    bool repeat = false;

private:
    void EnsurePixels() const;
    void Changing() {   // before every write
        EnsurePixels();
        if (!painting_) paint_ = nullptr;
    }

    int width_, height_;
    std::string name_;
    Color fill_;
    mutable std::vector<uint8_t> pixels_;
    mutable bool hasPixels_ = true;
    mutable bool painting_ = false;
    std::function<void(Texture2D&)> paint_;
    uint64_t version_ = 1;
};

#pragma once
#include <cstddef>
#include <vector>

class Texture2D;

// A stamp for a PaintMask: per texel, the share of the mask's value it keeps (0 wipes
// the texel clean, 1 leaves it). The stamp's centre is texel (width / 2, height / 2).
class PaintBrush {
public:
    PaintBrush() = default;
    PaintBrush(int width, int height, float keep = 1);

    // The green channel of a texture (0..1 per texel).
    static PaintBrush FromGreen(const Texture2D& texture);
    // A duster's footprint: a rectangle `length` x `width` texels (its long side along
    // `angleRadians` from the mask's +x) that wipes completely, with a rim `soft` texels
    // wide around it that wipes less and less.
    static PaintBrush Footprint(float length, float width, float angleRadians, float soft = 2);

    int width() const { return width_; }
    int height() const { return height_; }
    float At(int i, int j) const { return keep_[static_cast<size_t>(j) * width_ + i]; }
    void Set(int i, int j, float keep) { keep_[static_cast<size_t>(j) * width_ + i] = keep; }

private:
    int width_ = 0, height_ = 0;
    std::vector<float> keep_;
};

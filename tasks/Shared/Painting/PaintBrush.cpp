/*
 * Builds stamps of keep shares, either read from a texture's green channel or computed as a
 * rotated rectangle. Footprint sizes the grid to hold the turned shape and its rim, then grades
 * each texel by its distance from the rectangle.
 */
#include "tasks/Shared/Painting/PaintBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

PaintBrush::PaintBrush(int width, int height, float keep)
    : width_(std::max(0, width)), height_(std::max(0, height)), keep_(static_cast<size_t>(width_) * height_, keep) {}

PaintBrush PaintBrush::FromGreen(const Texture2D& texture) {
    PaintBrush b(texture.width(), texture.height());
    const auto& px = texture.data();
    for (int j = 0; j < b.height_; ++j)
        for (int i = 0; i < b.width_; ++i)
            b.Set(i, j, px[(static_cast<size_t>(j) * b.width_ + i) * 4 + 1] / 255.0f);
    return b;
}

PaintBrush PaintBrush::Footprint(float length, float width, float angleRadians, float soft) {
    // Each half side is at least half a texel, so even a zero size still wipes the centre texel.
    const float hl = std::max(0.5f, length * 0.5f), hw = std::max(0.5f, width * 0.5f);
    soft = std::max(0.0f, soft);
    const float c = std::cos(angleRadians), s = std::sin(angleRadians);
    // The rotated rectangle's reach along x and y, rim included.
    const float rx = std::abs(c) * hl + std::abs(s) * hw + soft;
    const float ry = std::abs(s) * hl + std::abs(c) * hw + soft;
    // A hair under, so a right angle's rounding does not add a texel.
    const int halfX = static_cast<int>(std::ceil(rx - 1e-3f)), halfY = static_cast<int>(std::ceil(ry - 1e-3f));
    // An odd size puts the centre on a texel: length 10, width 4, angle 0 and soft 2 give 15 by 9.
    PaintBrush b(2 * halfX + 1, 2 * halfY + 1);
    for (int j = 0; j < b.height_; ++j)
        for (int i = 0; i < b.width_; ++i) {
            // The texel's offset from the centre in the footprint's own axes.
            float dx = static_cast<float>(i - b.width_ / 2), dy = static_cast<float>(j - b.height_ / 2);
            float along = std::abs(dx * c + dy * s) - hl, across = std::abs(-dx * s + dy * c) - hw;
            float outside = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
            // With soft 2, a texel 1 outside the rectangle keeps half.
            float keep = soft > 0 ? std::clamp(outside / soft, 0.0f, 1.0f) : (outside > 0 ? 1.0f : 0.0f);
            b.Set(i, j, keep);
        }
    return b;
}

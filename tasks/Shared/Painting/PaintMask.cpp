/*
 * Keeps a grid of paint amounts from 0 to 1 that brushes wear away, with running sums so that
 * progress needs no scan. Set and Stamp change values and report each loss to Touch, which updates
 * the total, the coarse cell sums and the dirty rectangle together. Share reads the total,
 * RichestCell the cell sums, and Upload rewrites only the dirty rectangle once the texture exists.
 * A later write to values_ that skips Touch would leave all three wrong.
 */
#include "tasks/Shared/Painting/PaintMask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

PaintMask::PaintMask(int width, int height, float fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      values_(static_cast<size_t>(width_) * height_, std::clamp(fill, 0.0f, 1.0f)),
      cellsX_((width_ + kCell - 1) / kCell),
      cellsY_((height_ + kCell - 1) / kCell),
      cells_(static_cast<size_t>(cellsX_) * cellsY_, 0) {
    const float f = values_.empty() ? 0 : values_[0];
    if (f > 0)
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) cells_[static_cast<size_t>(y / kCell) * cellsX_ + x / kCell] += f;
    total_ = static_cast<double>(f) * width_ * height_;
    start_ = total_;
}

PaintMask PaintMask::FromGreen(const Texture2D& texture) {
    PaintMask m(texture.width(), texture.height());
    const auto& px = texture.data();
    for (int y = 0; y < m.height_; ++y)
        for (int x = 0; x < m.width_; ++x) m.Set(x, y, px[(static_cast<size_t>(y) * m.width_ + x) * 4 + 1] / 255.0f);
    m.MarkStart();
    return m;
}

void PaintMask::Set(int x, int y, float amount) {
    if (!Contains(x, y)) return;
    float& v = values_[Index(x, y)];
    float now = std::clamp(amount, 0.0f, 1.0f);
    double removed = static_cast<double>(v) - static_cast<double>(now);
    v = now;
    Touch(x, y, removed);
}

void PaintMask::Touch(int x, int y, double removed) {
    total_ -= removed;
    cells_[static_cast<size_t>(y / kCell) * cellsX_ + x / kCell] -= removed;
    // A maximum below the minimum means nothing is dirty, so the first change takes over the
    // minimum; this must be tested before the maxima below move.
    dirtyMinX_ = dirtyMaxX_ < dirtyMinX_ ? x : std::min(dirtyMinX_, x);
    dirtyMinY_ = dirtyMaxY_ < dirtyMinY_ ? y : std::min(dirtyMinY_, y);
    dirtyMaxX_ = std::max(dirtyMaxX_, x);
    dirtyMaxY_ = std::max(dirtyMaxY_, y);
}

double PaintMask::Stamp(const PaintBrush& brush, int px, int py) {
    const int ox = px - brush.width() / 2, oy = py - brush.height() / 2;
    // Only the part of the brush over the mask: a texel off the edge has nothing to wipe.
    const int i0 = std::max(0, -ox), j0 = std::max(0, -oy);
    // On a wide enough mask, a brush 5 wide stamped at px 1 has ox -1, so its columns 1 to 4 land
    // on texels 0 to 3.
    const int i1 = std::min(brush.width(), width_ - ox), j1 = std::min(brush.height(), height_ - oy);
    double removed = 0;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const int x = ox + i, y = oy + j;
            float& v = values_[Index(x, y)];
            if (v <= 0) continue;
            const float kept = brush.At(i, j) * v;
            // Unchanged texels stay out of the dirty rectangle.
            if (kept == v) continue;
            // What the texel really lost, as stored, so the total never drifts from the mask.
            const double lost = static_cast<double>(v) - static_cast<double>(kept);
            // Not clamped as in Set, so brush shares must stay within 0 to 1.
            v = kept;
            Touch(x, y, lost);
            removed += lost;
        }
    return removed;
}

float PaintMask::Share() const {
    // A mask that began empty reports 0 instead of dividing by zero.
    if (start_ <= 0) return 0;
    return static_cast<float>(std::clamp(total_ / start_, 0.0, 1.0));
}

bool PaintMask::RichestCell(glm::vec2& centre, double atLeast) const {
    double best = atLeast;
    bool found = false;
    for (int cy = 0; cy < cellsY_; ++cy)
        for (int cx = 0; cx < cellsX_; ++cx) {
            double v = CellTotal(cx, cy);
            // Only a strictly larger sum wins, so ties keep the earlier cell, and centre stays
            // untouched when nothing exceeds atLeast.
            if (v <= best) continue;
            best = v;
            found = true;
            // The cell's amount-weighted middle would need a scan; its centre is close enough.
            float x0 = static_cast<float>(cx * kCell), y0 = static_cast<float>(cy * kCell);
            // A cell cut off by the edge is centred on the part inside the mask.
            float x1 = static_cast<float>(std::min(width_, (cx + 1) * kCell));
            float y1 = static_cast<float>(std::min(height_, (cy + 1) * kCell));
            centre = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        }
    return found;
}

const std::shared_ptr<Texture2D>& PaintMask::texture() {
    if (!texture_) {
        texture_ = Texture2D::Create(width_, height_, Color{0, 0, 0, 1}, "PaintMask");
        texture_->linearFilter = true;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) WriteTexel(x, y);
        texture_->Apply();
        // Every texel was just written, so earlier changes need no second pass.
        dirtyMaxX_ = dirtyMaxY_ = -1;
    }
    return texture_;
}

void PaintMask::WriteTexel(int x, int y) {
    uint8_t* p = texture_->mutableData().data() + Index(x, y) * 4;
    p[0] = 0;
    // Rounds to nearest, so 0.5 becomes 128 and an amount loaded from a byte goes back to that
    // byte.
    p[1] = static_cast<uint8_t>(std::lround(values_[Index(x, y)] * 255.0f));
    p[2] = 0;
    p[3] = 255;
}

void PaintMask::Upload() {
    if (!dirty()) return;
    if (!texture_) {
        texture();
        return;
    }
    for (int y = dirtyMinY_; y <= dirtyMaxY_; ++y)
        for (int x = dirtyMinX_; x <= dirtyMaxX_; ++x) WriteTexel(x, y);
    texture_->Apply();
    dirtyMaxX_ = dirtyMaxY_ = -1;
}

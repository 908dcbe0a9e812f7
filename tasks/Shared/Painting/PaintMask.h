#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "tasks/Shared/Painting/PaintBrush.h"

class Texture2D;

// An amount per texel (chalk on a board, dirt on a panel), 0..1, kept as floats so the
// running total is what the texels really hold. Brushes multiply it down; the total, the
// remaining share and a coarse grid of cell totals follow every stamp, so nothing ever
// scans the whole mask to count. A texture shows it (green = amount, red and blue 0,
// alpha 1) for a material's mask slot; Upload() refreshes only what stamps changed.
class PaintMask {
public:
    static constexpr int kCell = 16;   // texels per side of a counting cell

    PaintMask(int width, int height, float fill = 0);
    // The green channel of a texture, 0..1.
    static PaintMask FromGreen(const Texture2D& texture);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    float Get(int x, int y) const { return Contains(x, y) ? values_[Index(x, y)] : 0; }
    // Authoring: sets a texel (ignored outside) and keeps the totals right.
    void Set(int x, int y, float amount);

    // Stamps the brush centred on texel (px, py): each covered texel keeps the brush's
    // share of its amount. Brush texels that fall outside the mask are skipped. Returns
    // the amount removed.
    double Stamp(const PaintBrush& brush, int px, int py);

    // The amount left, and the amount at the last MarkStart (the authored start).
    double Total() const { return total_; }
    double StartTotal() const { return start_; }
    // Remaining share of the start amount, 1 down to 0; 0 when the start was clean.
    float Share() const;
    // Makes the current amount the start (after authoring).
    void MarkStart() { start_ = total_; }

    // The counting cells: kCell x kCell texels each (smaller at the far edges).
    int cellsX() const { return cellsX_; }
    int cellsY() const { return cellsY_; }
    double CellTotal(int cx, int cy) const { return cells_[static_cast<size_t>(cy) * cellsX_ + cx]; }
    // The centre (texels) of the cell holding the most, or none above `atLeast`.
    bool RichestCell(glm::vec2& centre, double atLeast = 0) const;

    // The texture that shows the mask (made on first use, same size).
    const std::shared_ptr<Texture2D>& texture();
    // Writes the texels changed since the last upload into the texture and bumps its
    // version so the renderer sends it again; nothing when nothing changed.
    void Upload();
    bool dirty() const { return dirtyMaxX_ >= dirtyMinX_; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    void Touch(int x, int y, double removed);
    void WriteTexel(int x, int y);

    int width_, height_;
    std::vector<float> values_;
    double total_ = 0, start_ = 0;
    int cellsX_, cellsY_;
    std::vector<double> cells_;
    std::shared_ptr<Texture2D> texture_;
    int dirtyMinX_ = 0, dirtyMinY_ = 0, dirtyMaxX_ = -1, dirtyMaxY_ = -1;
};

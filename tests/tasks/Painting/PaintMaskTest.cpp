#include "tasks/Shared/Painting/PaintMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/render/Texture2D.h"
#include "tasks/Shared/Painting/PaintBrush.h"

namespace {

double Recount(const PaintMask& m) {
    double sum = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) sum += m.Get(x, y);
    return sum;
}

TEST(PaintMaskTest, AWipingBrushClearsItsFootprintAndLowersTheShareByWhatWasThere) {
    PaintMask m(32, 32, 1);
    PaintBrush wipe(5, 3, 0);
    double removed = m.Stamp(wipe, 10, 10);
    EXPECT_DOUBLE_EQ(removed, 15);
    EXPECT_DOUBLE_EQ(m.Total(), 32 * 32 - 15);
    EXPECT_FLOAT_EQ(m.Share(), static_cast<float>((1024.0 - 15) / 1024));
    // Centred on (10, 10): columns 8..12, rows 9..11.
    EXPECT_EQ(m.Get(8, 9), 0);
    EXPECT_EQ(m.Get(12, 11), 0);
    EXPECT_EQ(m.Get(7, 10), 1);
    EXPECT_EQ(m.Get(10, 12), 1);
    EXPECT_DOUBLE_EQ(m.Stamp(wipe, 10, 10), 0) << "nothing left there to wipe";
}

// A brush hanging over the edge wipes only what is on the mask: the texels beyond it are
// skipped, not read again from the edge, so the total never falls below what is there.
TEST(PaintMaskTest, BrushTexelsOffTheMaskAreSkipped) {
    struct Case {
        int px, py;
        double removed;
    };
    const Case cases[] = {
        {0, 0, 9},      // a 5x5 brush on the corner: 3x3 of it lies on the mask
        {7, 7, 9},      // the far corner
        {0, 4, 15},     // the left edge: 3 columns of 5 rows
        {4, 8, 10},     // over the top edge: rows 6 and 7 of it are on the mask
        {-10, -10, 0},  // wholly off
    };
    for (const Case& c : cases) {
        PaintMask m(8, 8, 1);
        double removed = m.Stamp(PaintBrush(5, 5, 0), c.px, c.py);
        EXPECT_DOUBLE_EQ(removed, c.removed) << c.px << "," << c.py;
        EXPECT_DOUBLE_EQ(m.Total(), Recount(m)) << c.px << "," << c.py;
        EXPECT_GE(m.Share(), 0);
    }
}

// Soft brushes leave fractions that bytes cannot hold; the total is kept from what the
// texels really store, so after thousands of stamps it still matches a recount.
TEST(PaintMaskTest, TheRunningTotalMatchesTheMaskAfterManySoftStamps) {
    PaintMask m(200, 120);
    std::mt19937 rng(3);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) m.Set(x, y, std::uniform_real_distribution<float>(0, 1)(rng));
    m.MarkStart();
    const double start = m.Total();
    PaintBrush soft = PaintBrush::Footprint(14, 6, 0.7f, 4);
    for (int i = 0; i < 3000; ++i) {
        float before = m.Share();
        m.Stamp(soft, std::uniform_int_distribution<int>(-5, 205)(rng), std::uniform_int_distribution<int>(-5, 125)(rng));
        ASSERT_LE(m.Share(), before) << "the share never rises";
    }
    EXPECT_NEAR(m.Total(), Recount(m), 1e-9 * start);
    double cells = 0;
    for (int cy = 0; cy < m.cellsY(); ++cy)
        for (int cx = 0; cx < m.cellsX(); ++cx) cells += m.CellTotal(cx, cy);
    EXPECT_NEAR(cells, m.Total(), 1e-9 * start) << "the cell totals add up to the whole";
}

TEST(PaintMaskTest, AMaskThatStartsCleanHasAShareOfZero) {
    PaintMask m(16, 16, 0);
    EXPECT_EQ(m.Share(), 0) << "0 / 0 reads as clean, not as NaN";
    m.Stamp(PaintBrush(3, 3, 0), 8, 8);
    EXPECT_EQ(m.Share(), 0);
}

TEST(PaintMaskTest, TheTextureShowsTheAmountInGreenAndIsSentOnlyAfterAChange) {
    PaintMask m(20, 10, 1);
    auto tex = m.texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 20);
    uint64_t v = tex->version();
    m.Upload();
    EXPECT_EQ(tex->version(), v) << "nothing changed, nothing to send";
    PaintBrush half(1, 1, 0.5f);
    m.Stamp(half, 3, 4);
    m.Upload();
    EXPECT_GT(tex->version(), v);
    Color c = tex->GetPixel(3, 4);
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(tex->GetPixel(4, 4).g, 1);
}

TEST(PaintMaskTest, TheRichestCellIsWhereMostIsLeft) {
    PaintMask m(64, 64, 0);
    for (int i = 0; i < 5; ++i) m.Set(40 + i, 50, 1);
    m.Set(3, 3, 1);
    glm::vec2 at;
    ASSERT_TRUE(m.RichestCell(at));
    EXPECT_EQ(at, glm::vec2(40, 56)) << "the cell from (32, 48) to (48, 64)";
    PaintMask clean(64, 64, 0);
    EXPECT_FALSE(clean.RichestCell(at));
}

TEST(PaintMaskTest, TheGreenChannelOfATextureMakesAMaskOrABrush) {
    auto tex = Texture2D::Create(4, 2, Color{0, 0, 0, 1});
    tex->SetPixel(1, 0, Color{0, 1, 0, 1});
    tex->SetPixel(2, 1, Color{1, 0.5f, 1, 1});
    PaintMask m = PaintMask::FromGreen(*tex);
    EXPECT_NEAR(m.Total(), 1 + 128 / 255.0, 1e-6);
    EXPECT_DOUBLE_EQ(m.StartTotal(), m.Total());
    PaintBrush b = PaintBrush::FromGreen(*tex);
    EXPECT_EQ(b.At(1, 0), 1);
    EXPECT_EQ(b.At(0, 0), 0);
}

// The duster's footprint wipes its rectangle completely, fades over its rim, and turns
// with the duster.
TEST(PaintMaskTest, AFootprintWipesItsRectangleAndTurnsWithItsAngle) {
    PaintBrush flat = PaintBrush::Footprint(20, 6, 0, 2);
    int cx = flat.width() / 2, cy = flat.height() / 2;
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_EQ(flat.At(cx, cy), 0);
    EXPECT_EQ(flat.At(cx + 9, cy + 2), 0) << "inside the rectangle";
    EXPECT_EQ(flat.At(0, 0), 1) << "the corner of the box is beyond the rim";
    float rim = flat.At(cx + 11, cy);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 1);

    PaintBrush upright = PaintBrush::Footprint(20, 6, 1.5707963f, 2);
    EXPECT_EQ(upright.width(), flat.height());
    EXPECT_EQ(upright.height(), flat.width());
    EXPECT_EQ(upright.At(upright.width() / 2 + 2, upright.height() / 2 + 9), 0);
}

}  // namespace

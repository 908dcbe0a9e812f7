/*
 * Checks text layout and drawing against a live TextRasterizer, which the fixture makes anew for
 * each test. Layout splits a string into measured lines, FitLineHeight picks a line height for a
 * box, and Render turns a layout into an RGBA image whose rows run from the bottom up. Font
 * metrics differ between machines, so the tests compare measurements with one another or with a
 * tolerance, not with fixed widths.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/TextRasterizer.h"

namespace {

class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so the tests may use text without
        // checking it.
        if (!text.ok()) GTEST_SKIP() << text.error();
    }
    TextRasterizer text;
    // Highest alpha in a column range of the image.
    static int Coverage(const TextRasterizer::Image& img, int x0, int x1) {
        // The column range is clipped to the image, and a range with no columns left in it gives
        // 0.
        int best = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
                best = std::max<int>(best, img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]);
        return best;
    }
};

TEST_F(TextRasterizerTest, WrapsAtSpacesWithinTheWidth) {
    auto one = text.Layout("The quick brown fox jumps over the lazy dog", false, 40, 0);
    ASSERT_EQ(one.lines.size(), 1u);
    // Two lines of a third of the width cannot hold the whole sentence, so at least three must
    // come out.
    int width = one.width / 3;
    auto wrapped = text.Layout("The quick brown fox jumps over the lazy dog", false, 40, width);
    EXPECT_GE(wrapped.lines.size(), 3u);
    for (size_t i = 0; i < wrapped.lines.size(); ++i) {
        EXPECT_LE(wrapped.lineWidths[i], width) << wrapped.lines[i];
        EXPECT_FALSE(wrapped.lines[i].empty());
        EXPECT_NE(wrapped.lines[i].back(), ' ');
    }
    // Each line after the first adds one lineSkip, and the last adds the height of a single line.
    EXPECT_EQ(wrapped.height, static_cast<int>(wrapped.lines.size() - 1) * wrapped.lineSkip +
                                  text.Layout("x", false, 40, 0).height);
}

TEST_F(TextRasterizerTest, NewlinesAndOverlongWords) {
    auto b = text.Layout("a\n\nb", false, 30, 0);
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[1], "");
    auto split = text.Layout("Supercalifragilistic", false, 30, 60);
    EXPECT_GT(split.lines.size(), 1u);
    std::string joined;
    for (auto& l : split.lines) {
        EXPECT_LE(text.Layout(l, false, 30, 0).width, 60);
        joined += l;
    }
    // Joining the pieces shows that the split neither loses a character nor adds a hyphen.
    EXPECT_EQ(joined, "Supercalifragilistic");
    // Multi-byte characters are never cut in half.
    auto utf = text.Layout("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", false, 30, 30);
    // This character takes two bytes in UTF-8, so an odd byte count would betray a cut.
    for (auto& l : utf.lines) EXPECT_EQ(l.size() % 2, 0u) << l;
}

TEST_F(TextRasterizerTest, LineHeightIsTheSizeAsked) {
    for (int h : {12, 48, 100}) {
        auto b = text.Layout("Hg", false, h, 0);
        // The division is in integers: 12 allows 1 pixel of error, 48 allows 3 and 100 allows 6.
        EXPECT_NEAR(b.height, h, 1 + h / 20) << h;
    }
}

TEST_F(TextRasterizerTest, BestFitShrinksUntilItFits) {
    std::string s = "Claim your reward now";
    int h = text.FitLineHeight(s, true, 10, 200, false, 300, 200);
    auto b = text.Layout(s, true, h, 0);
    EXPECT_LE(b.width, 300);
    // One pixel more must overflow the width, which shows that h is the largest fit and not merely
    // one that fits.
    EXPECT_GT(text.Layout(s, true, h + 1, 0).width, 300);
    EXPECT_EQ(text.FitLineHeight("Hi", false, 10, 40, false, 1000, 1000), 40);   // never grows past the size
    EXPECT_EQ(text.FitLineHeight(s, false, 10, 40, false, 5, 5), 10);          // the floor holds
}

TEST_F(TextRasterizerTest, AlignmentPlacesShortLines) {
    auto b = text.Layout("WWWWWWWW\nW", false, 40, 0);
    ASSERT_EQ(b.lines.size(), 2u);
    auto left = text.Render(b, false, 0);
    auto right = text.Render(b, false, 1);
    ASSERT_EQ(left.width, b.width);
    // Only the bottom line (rows 0.. of the bottom-up image) differs: look at its band.
    auto band = [&](const TextRasterizer::Image& img, int x0, int x1) {
        int best = 0;
        for (int y = 0; y < img.height - b.lineSkip; ++y)
            for (int x = x0; x < x1; ++x) best = std::max<int>(best, img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]);
        return best;
    };
    // The short line is one W of the eight above it, about an eighth of the width, so it fits
    // inside a quarter.
    int quarter = b.width / 4;
    EXPECT_GT(band(left, 0, quarter), 128);
    EXPECT_EQ(band(left, b.width - quarter, b.width), 0);
    EXPECT_EQ(band(right, 0, quarter), 0);
    EXPECT_GT(band(right, b.width - quarter, b.width), 128);
    EXPECT_GT(Coverage(left, 0, b.width), 200);
    // White everywhere, coverage in alpha: one image serves every colour.
    EXPECT_EQ(left.rgba[0], 255);
}

}  // namespace

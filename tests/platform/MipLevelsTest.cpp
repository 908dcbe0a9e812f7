#include "platform/MipLevels.h"

#include <gtest/gtest.h>

namespace {
struct HalveCase {
    int width, height;          // source size
    int expectWidth, expectHeight;
};

class HalveSizes : public ::testing::TestWithParam<HalveCase> {};

TEST_P(HalveSizes, GivesTheNextLevelSize) {
    const HalveCase c = GetParam();
    std::vector<uint8_t> src(static_cast<size_t>(c.width) * c.height * 4, 100);
    MipLevel m = HalveRgba(src.data(), c.width, c.height);
    EXPECT_EQ(m.width, c.expectWidth);
    EXPECT_EQ(m.height, c.expectHeight);
    ASSERT_EQ(m.rgba.size(), static_cast<size_t>(m.width) * m.height * 4);
    for (uint8_t v : m.rgba) EXPECT_EQ(v, 100);   // a flat image stays flat, odd edges included
}

INSTANTIATE_TEST_SUITE_P(Mip, HalveSizes,
                         ::testing::Values(HalveCase{4, 4, 2, 2}, HalveCase{5, 3, 2, 1}, HalveCase{1, 8, 1, 4},
                                           HalveCase{7, 1, 3, 1}, HalveCase{1, 1, 1, 1}));
}  // namespace

TEST(MipLevels, AveragesEachBlockPerChannelWithRounding) {
    // 2x2 RGBA: the four texels' channels differ so a mixed-up channel or row shows.
    const uint8_t src[16] = {0, 10, 255, 255,   1, 20, 255, 0,
                             2, 30, 0, 255,     2, 40, 0, 0};
    MipLevel m = HalveRgba(src, 2, 2);
    ASSERT_EQ(m.rgba.size(), 4u);
    EXPECT_EQ(m.rgba[0], 1);     // (0+1+2+2+2)/4 rounded
    EXPECT_EQ(m.rgba[1], 25);
    EXPECT_EQ(m.rgba[2], 128);   // 510/4 = 127.5 rounds up
    EXPECT_EQ(m.rgba[3], 128);
}

TEST(MipLevels, AnOddLastColumnIsNotMixedWithTheNextRow) {
    // 3x2: the last column (200) is dropped from the 1x1 result's block, which covers x 0-1.
    const uint8_t v[3] = {10, 30, 200};
    std::vector<uint8_t> src;
    for (int y = 0; y < 2; ++y)
        for (uint8_t x : v) src.insert(src.end(), {x, x, x, x});
    MipLevel m = HalveRgba(src.data(), 3, 2);
    ASSERT_EQ(m.width, 1);
    EXPECT_EQ(m.rgba[0], 20);
}

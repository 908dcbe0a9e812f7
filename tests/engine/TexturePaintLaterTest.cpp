// Procedural art painted on demand: pixels appear when first needed, may be let go and
// painted again, and become the texture's own once anything else writes to them.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"

namespace {
std::shared_ptr<Texture2D> Deferred(int* paints) {
    auto tex = Texture2D::Create(4, 4, Colors::Blue, "art");
    tex->PaintLater([paints](Texture2D& t) {
        ++*paints;
        t.SetPixel(1, 1, Colors::Red);
    });
    return tex;
}
}  // namespace

TEST(TexturePaintLater, PaintsOntoTheFillColourWhenFirstRead) {
    int paints = 0;
    auto tex = Deferred(&paints);
    EXPECT_FALSE(tex->hasPixels());
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(tex->GetPixel(1, 1), Colors::Red);
    EXPECT_EQ(tex->GetPixel(0, 0), Colors::Blue);
    EXPECT_EQ(tex->data().size(), 4u * 4 * 4);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(tex->repaintable());   // the painter's own writes keep it repaintable
}

TEST(TexturePaintLater, ReleasedPixelsArePaintedAgainTheSame) {
    int paints = 0;
    auto tex = Deferred(&paints);
    std::vector<uint8_t> first = tex->data();
    const uint64_t version = tex->version();
    EXPECT_TRUE(tex->ReleasePixels());
    EXPECT_FALSE(tex->hasPixels());
    EXPECT_FALSE(tex->ReleasePixels());   // nothing left to let go
    EXPECT_EQ(tex->data(), first);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(tex->version(), version);   // the GPU's copy is still good
}

TEST(TexturePaintLater, AnOutsideWriteMakesThePixelsItsOwn) {
    struct Write {
        const char* name;
        std::function<void(Texture2D&)> write;
    };
    const Write writes[] = {
        {"SetPixel", [](Texture2D& t) { t.SetPixel(0, 0, Colors::Green); }},
        {"Fill", [](Texture2D& t) { t.Fill(Colors::Green); }},
        {"mutableData", [](Texture2D& t) { t.mutableData()[0] = 7; }},
        {"DrawLine", [](Texture2D& t) { t.DrawLine({0, 0}, {4, 4}, 1, Colors::Green); }},
        {"CopyPixelsFrom", [](Texture2D& t) { t.CopyPixelsFrom(*Texture2D::Create(4, 4, Colors::Green)); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        int paints = 0;
        auto tex = Deferred(&paints);
        w.write(*tex);
        EXPECT_EQ(paints, 1);   // painted first, so the write lands on the art
        EXPECT_FALSE(tex->repaintable());
        EXPECT_FALSE(tex->ReleasePixels());
        EXPECT_TRUE(tex->hasPixels());
    }
}

TEST(TexturePaintLater, CopiesCarryThePaintedPixels) {
    int paints = 0;
    auto tex = Deferred(&paints);
    auto copy = tex->Clone("copy");
    EXPECT_EQ(copy->GetPixel(1, 1), Colors::Red);
    EXPECT_FALSE(copy->repaintable());
    auto png = Texture2D::DecodePNG(Deferred(&paints)->EncodePNG(), "png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetPixel(1, 1), Colors::Red);
}

TEST(TexturePaintLater, PlainTexturesNeverLetTheirPixelsGo) {
    auto tex = Texture2D::Create(2, 2, Colors::White);
    EXPECT_FALSE(tex->repaintable());
    EXPECT_FALSE(tex->ReleasePixels());
    EXPECT_TRUE(tex->hasPixels());
}

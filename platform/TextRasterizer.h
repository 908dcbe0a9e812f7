#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// Lays out and rasterises text with SDL2_ttf and the DejaVu fonts. Sizes are line heights
// in pixels. Images are white with the glyph coverage in alpha, so one image serves any
// colour (the renderer tints it).
class TextRasterizer {
public:
    static constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int MinLineHeight = 4;
    static constexpr int MaxLineHeight = 512;

    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False (with error()) when SDL_ttf or the fonts are missing; text is then not drawn.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    struct Block {
        std::vector<std::string> lines;
        std::vector<int> lineWidths;
        int width = 0, height = 0;   // pixels
        int lineSkip = 0;            // pixels from one line's top to the next
        int lineHeight = 0;          // the size it was laid out at
    };
    // Breaks at '\n', and at spaces (or inside words too long for a line) to stay within
    // `wrapWidth` pixels; 0 never wraps.
    Block Layout(std::string_view text, bool bold, int lineHeight, int wrapWidth, float lineSpacing = 1);
    // The largest line height in [minHeight, maxHeight] whose layout fits in box (pixels);
    // minHeight when none does.
    int FitLineHeight(std::string_view text, bool bold, int minHeight, int maxHeight, bool wrap, int boxWidth,
                      int boxHeight, float lineSpacing = 1);

    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;   // bottom row first
    };
    // The block's lines, each placed by alignX (0 left, 0.5 centred, 1 right).
    Image Render(const Block& block, bool bold, float alignX);

private:
    TTF_Font* Font(bool bold, int lineHeight);
    int TextWidth(TTF_Font* font, const std::string& s);
    bool ok_ = false;
    std::string error_;
    // One open font per face, set to the size asked for: each open font carries its own
    // glyph cache and shaping tables, and the fits try many sizes.
    TTF_Font* faces_[2] = {nullptr, nullptr};
    int facePoints_[2] = {0, 0};
    float heightPerPoint_[2] = {1.164f, 1.164f};
};

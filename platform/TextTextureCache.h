#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/TextRasterizer.h"

// GL textures of rasterised labels, one per distinct (text, face, size, wrap, spacing,
// alignment), one byte of coverage a pixel (drawn white through a swizzle), kept while they are drawn and dropped after a while unused or when the
// cache grows past its budget, least recently drawn first.
class TextTextureCache {
public:
    struct Request {
        std::string_view text;
        bool bold = false;
        int lineHeight = 0;      // pixels
        int wrapWidth = 0;       // pixels; 0 = no wrapping
        float lineSpacing = 1;
        float alignX = 0.5f;     // 0 left, 0.5 centre, 1 right
    };
    struct Entry {
        GLuint texture = 0;
        int width = 0, height = 0;   // pixels of the text block
        uint64_t lastUsed = 0;
    };

    explicit TextTextureCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;
    ~TextTextureCache() { Clear(); }

    // The texture for the request; an entry without a texture when nothing is visible.
    const Entry& Get(const Request& request, uint64_t frame);
    // Best-fit line height, remembered per request and box.
    int FitLineHeight(std::string_view text, bool bold, int minHeight, int maxHeight, bool wrap, int boxWidth,
                      int boxHeight, float lineSpacing, uint64_t frame);
    void Collect(uint64_t frame, uint64_t maxIdleFrames = 180);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t rasterised() const { return rasterised_; }

    static constexpr size_t BudgetBytes = 4u << 20;   // pixels: a screenful of labels at 1080 x 1920, several times over

private:
    TextRasterizer& rasterizer_;
    std::unordered_map<std::string, Entry> entries_;
    struct Fit {
        int lineHeight;
        uint64_t lastUsed;
    };
    std::unordered_map<std::string, Fit> fits_;
    size_t bytes_ = 0;
    size_t rasterised_ = 0;
};

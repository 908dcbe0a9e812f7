/*
 * Maps label requests to GL textures and box queries to fitted line heights, computing each
 * through the rasteriser on a miss. The caller's frame number drives both maps: lookups stamp it,
 * and Collect drops what has been idle too long. bytes_ follows the pixel total of the live
 * textures, so code that deletes one must subtract its size or, like Clear, reset the total. Get,
 * Collect and Clear, and so the destructor, need the GL context current.
 */
#include "platform/TextTextureCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The numbers come first and contain no '|', so text holding '|' or '/' cannot be mistaken for
// another request's fields.
std::string Key(std::string_view text, const char* format, auto... values) {
    char head[96];
    std::snprintf(head, sizeof head, format, values...);
    std::string key(head);
    key += '|';
    key.append(text);
    return key;
}
}  // namespace

// The reference survives later insertions, and eviction spares entries used in the same frame, but
// Collect and Clear can end it. Do not keep it across frames.
const TextTextureCache::Entry& TextTextureCache::Get(const Request& r, uint64_t frame) {
    // Bold at 32 pixels, wrapped at 200, gives "132/200/1.000/0.500|" and the text. Spacings that
    // agree to three decimals share a texture.
    std::string key = Key(r.text, "%d%d/%d/%.3f/%.3f", r.bold ? 1 : 0, r.lineHeight, r.wrapWidth,
                          static_cast<double>(r.lineSpacing), static_cast<double>(r.alignX));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame;
    TextRasterizer::Block block = rasterizer_.Layout(r.text, r.bold, r.lineHeight, r.wrapWidth, r.lineSpacing);
    TextRasterizer::Image img = rasterizer_.Render(block, r.bold, r.alignX);
    ++rasterised_;
    // A blank result is stored too, with texture 0, so such a label is not laid out again on each
    // draw.
    if (img.width > 0 && img.height > 0) {
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // Rows are packed without padding. At GL's default alignment of 4, a one-byte-per-pixel
        // row of width 5 would be read as 8 bytes and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
        // A browser's GL has no swizzle: white with the coverage in alpha, as rasterised.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
#else
        // Labels are white: only their coverage is kept, a quarter of the memory, and the
        // swizzle turns it back into white with that alpha.
        std::vector<uint8_t> coverage(static_cast<size_t>(img.width) * img.height);
        for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = img.rgba[i * 4 + 3];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
#endif
        // There are no mipmaps, and GL's default minifying filter expects them: without this the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.width = img.width;
        e.height = img.height;
        bytes_ += static_cast<size_t>(img.width) * img.height;   // the budget counts pixels
    }
    // The new texture is already counted but not yet in the map, so it cannot be chosen as a
    // victim.
    if (bytes_ > BudgetBytes) {
        // Drop the least recently drawn half of the entries not drawn this frame.
        std::vector<std::pair<uint64_t, std::string>> old;
        // Textures used this frame may sit in a batch that has not drawn yet, so deleting them now
        // would spoil queued labels.
        for (auto& [k, v] : entries_)
            if (v.lastUsed < frame) old.emplace_back(v.lastUsed, k);
        std::sort(old.begin(), old.end());
        // Rounded up so that a single old entry can go: 1 drops 1, 5 drop 3. The total may still
        // exceed the budget afterwards.
        for (size_t i = 0; i < (old.size() + 1) / 2; ++i) {
            Entry& victim = entries_[old[i].second];
            bytes_ -= static_cast<size_t>(victim.width) * victim.height;
            if (victim.texture) glDeleteTextures(1, &victim.texture);
            entries_.erase(old[i].second);
        }
    }
    return entries_[key] = e;
}

int TextTextureCache::FitLineHeight(std::string_view text, bool bold, int minHeight, int maxHeight, bool wrap,
                                    int boxWidth, int boxHeight, float lineSpacing, uint64_t frame) {
    // Both bounds and the box are part of the key, so a label whose box changes size is fitted
    // anew.
    std::string key = Key(text, "%d%d/%d/%d/%d/%d/%.3f", bold ? 1 : 0, wrap ? 1 : 0, minHeight, maxHeight, boxWidth,
                          boxHeight, static_cast<double>(lineSpacing));
    auto it = fits_.find(key);
    if (it != fits_.end()) {
        it->second.lastUsed = frame;
        return it->second.lineHeight;
    }
    int h = rasterizer_.FitLineHeight(text, bold, minHeight, maxHeight, wrap, boxWidth, boxHeight, lineSpacing);
    fits_[key] = {h, frame};
    return h;
}

// The subtraction is unsigned, so `frame` must not be behind a stored stamp, or the age wraps to a
// huge number and the entry goes. With 180 idle frames, a label last used at 100 survives frame
// 280 and goes at 281.
void TextTextureCache::Collect(uint64_t frame, uint64_t maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > maxIdleFrames) {
            bytes_ -= static_cast<size_t>(it->second.width) * it->second.height;
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fits_.begin(); it != fits_.end();)
        it = frame - it->second.lastUsed > maxIdleFrames ? fits_.erase(it) : std::next(it);
}

void TextTextureCache::Clear() {
    for (auto& [k, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    entries_.clear();
    fits_.clear();
    bytes_ = 0;
}

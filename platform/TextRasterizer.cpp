/*
 * Turns UTF-8 text into measured lines and then into a white bitmap through SDL_ttf. Layout
 * cleans, breaks and measures the text, FitLineHeight repeats Layout in a binary search, and
 * Render draws a finished Block. They share one open face per weight, which Font resizes on
 * demand, so a font pointer keeps its size just until the next Font call for that weight. A Block
 * does not record its weight: pass Render the same `bold` that Layout got, or the stored line
 * widths will not match the glyphs.
 */
#include "platform/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {
// Byte length of the UTF-8 sequence starting at s[i] (1 for stray bytes).
size_t CharLength(std::string_view s, size_t i) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up and the shifts below
    // would then match nothing. Lead byte 0xE2 shifted right by 4 is 0xE, so its sequence has 3
    // bytes.
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off at the end of the string counts just the bytes that remain; `i` must be
    // below s.size().
    return std::min(n, s.size() - i);
}

// Dropping '\r' makes "\r\n" break once, at the '\n' that Layout splits on.
std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') out += "    ";
        else if (c == '\r') continue;
        else out += c;
    }
    return out;
}
}  // namespace

TextRasterizer::TextRasterizer() {
    if (TTF_Init() != 0) {   // counted: each Init is matched by the Quit below
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    for (const char* f : {RegularFont, BoldFont})
        if (!std::filesystem::exists(f)) {
            error_ = std::string("missing font ") + f + " (install fonts-dejavu-core)";
            // Balances the Init above: ok_ stays false on this path, so the destructor will not
            // call TTF_Quit.
            TTF_Quit();
            return;
        }
    ok_ = true;
    // How many pixels of line height one point gives, per face.
    for (int b = 0; b < 2; ++b)
        if (TTF_Font* probe = TTF_OpenFont(b ? BoldFont : RegularFont, 100)) {
            // Probing at 100 points keeps the rounding small: a height of 117 gives 1.17. If the
            // face does not open, the default ratio from the header stays.
            heightPerPoint_[b] = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
            TTF_CloseFont(probe);
        }
}

TextRasterizer::~TextRasterizer() {
    // Faces must be closed while SDL_ttf is still initialised, hence before TTF_Quit.
    for (TTF_Font* font : faces_)
        if (font) TTF_CloseFont(font);
    if (ok_) TTF_Quit();
}

TTF_Font* TextRasterizer::Font(bool bold, int lineHeight) {
    lineHeight = std::clamp(lineHeight, MinLineHeight, MaxLineHeight);
    // With a ratio of 1.164, a line height of 32 gives 27.49, so 27 points. The real height can
    // therefore differ slightly from the one asked for.
    int points = std::max(1, static_cast<int>(std::lround(lineHeight / heightPerPoint_[bold ? 1 : 0])));
    const int i = bold ? 1 : 0;
    if (!faces_[i]) {
        faces_[i] = TTF_OpenFont(bold ? BoldFont : RegularFont, points);
        // Set even if the open failed: the return below then yields the null face, and the next
        // call tries to open it again.
        facePoints_[i] = points;
    } else if (facePoints_[i] != points && TTF_SetFontSize(faces_[i], points) == 0) {
        facePoints_[i] = points;
    }
    // After a failed resize facePoints_ still holds the old size, and the mismatch returns null
    // instead of a font of the wrong size.
    return facePoints_[i] == points ? faces_[i] : nullptr;
}

int TextRasterizer::TextWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
}

// Without a usable font the block has no lines and zero size. Empty text still gives one empty
// line, so its width is 0 but its height is that of a line.
TextRasterizer::Block TextRasterizer::Layout(std::string_view input, bool bold, int lineHeight, int wrapWidth,
                                             float lineSpacing) {
    Block b;
    b.lineHeight = std::clamp(lineHeight, MinLineHeight, MaxLineHeight);
    TTF_Font* font = ok_ ? Font(bold, b.lineHeight) : nullptr;
    if (!font) return b;
    std::string text = Clean(input);
    b.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * std::max(lineSpacing, 0.0f))));

    // Trailing spaces go before measuring, so they do not shift centred or right-aligned lines.
    // The width is taken before the move, which empties `line`.
    auto emit = [&](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        b.lineWidths.push_back(TextWidth(font, line));
        b.lines.push_back(std::move(line));
    };
    size_t start = 0;
    // `<=` lets a final '\n' produce a last empty line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view para(text.data() + start, end - start);
        if (wrapWidth <= 0) {
            emit(std::string(para));
        } else {
            // Greedy: add words while the line fits; a word wider than a line is split.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t wordEnd = para.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = para.size();
                std::string word(para.substr(i, wordEnd - i));
                // Two spaces in a row yield an empty word, so inner runs of spaces are rebuilt as
                // they were, while leading ones vanish because the line is still empty.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (TextWidth(font, candidate) <= wrapWidth) {
                    line = candidate;
                } else if (!line.empty() && TextWidth(font, word) <= wrapWidth) {
                    emit(line);
                    line = word;
                } else {
                    // The long word starts in the room left on the current line. If four
                    // characters fit, "ab cdefgh" becomes "ab c", "defg", "h".
                    if (!line.empty()) line += " ";
                    for (size_t k = 0; k < word.size();) {
                        size_t n = CharLength(word, k);
                        std::string next = line + word.substr(k, n);
                        // An empty line takes its first character whatever the width, so a very
                        // narrow wrapWidth gives one character per line and no blank lines
                        // between.
                        if (!line.empty() && TextWidth(font, next) > wrapWidth) {
                            emit(line);
                            line = word.substr(k, n);
                        } else {
                            line = next;
                        }
                        k += n;
                    }
                }
                i = wordEnd + 1;
            }
            emit(line);
        }
        start = end + 1;
    }
    for (int w : b.lineWidths) b.width = std::max(b.width, w);
    int n = static_cast<int>(b.lines.size());
    // The last line needs the full font height, not the skip: 3 lines with skip 20 and font height
    // 24 take 2 * 20 + 24 = 64 pixels.
    b.height = n > 0 ? (n - 1) * b.lineSkip + TTF_FontHeight(font) : 0;
    return b;
}

int TextRasterizer::FitLineHeight(std::string_view text, bool bold, int minHeight, int maxHeight, bool wrap,
                                  int boxWidth, int boxHeight, float lineSpacing) {
    minHeight = std::clamp(minHeight, MinLineHeight, MaxLineHeight);
    // Reversed bounds collapse to minHeight, which keeps the search range valid.
    maxHeight = std::clamp(maxHeight, minHeight, MaxLineHeight);
    auto fits = [&](int h) {
        Block b = Layout(text, bold, h, wrap ? boxWidth : 0, lineSpacing);
        return b.width <= boxWidth && b.height <= boxHeight;
    };
    if (fits(maxHeight)) return maxHeight;
    int lo = minHeight, hi = maxHeight;   // lo may not fit; hi does not
    if (!fits(lo)) return lo;
    // From here lo fits and hi does not, until they are neighbours. From 10 to 20 with 13 the
    // largest fit: 15 fails, 12 and 13 fit, 14 fails, so 13. This relies on a larger size not
    // fitting once a smaller one has failed.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

TextRasterizer::Image TextRasterizer::Render(const Block& b, bool bold, float alignX) {
    Image img;
    TTF_Font* font = ok_ ? Font(bold, b.lineHeight) : nullptr;
    if (!font || b.width <= 0 || b.height <= 0) return img;
    img.width = b.width;
    img.height = b.height;
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    // Colour is white even where alpha is 0, so filtering between pixels does not darken the glyph
    // edges.
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t l = 0; l < b.lines.size(); ++l) {
        // A blank line draws nothing but keeps its slot, since y0 comes from the line's index.
        if (b.lines[l].empty()) continue;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(font, b.lines[l].c_str(), white);
        if (!raw) continue;
        // RGBA32 puts alpha in byte 3 on either byte order, which the copy below relies on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) continue;
        SDL_LockSurface(s);
        // A 60 pixel line in a 100 pixel block at alignX 0.5 starts at 20.
        int x0 = static_cast<int>(std::lround((b.width - b.lineWidths[l]) * std::clamp(alignX, 0.0f, 1.0f)));
        int y0 = static_cast<int>(l) * b.lineSkip;   // from the top
        for (int y = 0; y < s->h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= img.height) continue;
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            // Flips the rows: the top row of a 24 pixel high image goes to row 23, since images
            // are stored bottom row first.
            uint8_t* out = img.rgba.data() + static_cast<size_t>(img.height - 1 - ty) * img.width * 4;
            for (int x = 0; x < s->w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= img.width) continue;
                uint8_t a = row[x * 4 + 3];
                uint8_t& dst = out[tx * 4 + 3];
                // With a small lineSkip neighbouring lines overlap; the maximum stops a later
                // line's transparent pixels from erasing an earlier line.
                dst = std::max(dst, a);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return img;
}

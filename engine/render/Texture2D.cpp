/*
 * Keeps an RGBA8 image, paints it on demand, draws shapes into it and converts it to and from PNG.
 * Reads go through EnsurePixels, which runs the stored painter if the pixels are absent; drawing
 * goes through Changing, which does the same and then drops the painter unless the painter itself
 * is writing. Shapes work out a coverage per pixel and hand it to PaintPixel, which mixes it in
 * through GetPixel and SetPixel. Drawing leaves the version alone, so Apply() has to follow before
 * the renderer sees it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <glm/glm.hpp>

#include "engine/Log.h"

// The image codecs are compiled here with internal linkage, so another library that
// also carries stb cannot clash with us.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
// Clamped first, since the cast cannot hold values outside 0 to 255; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)), fill_(fill),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    Fill(fill);
}

// fill_ keeps the constructor's colour, so an earlier Fill() does not change the background the
// painter starts from.
void Texture2D::PaintLater(std::function<void(Texture2D&)> paint) {
    paint_ = std::move(paint);
    if (!paint_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    hasPixels_ = false;
}

bool Texture2D::ReleasePixels() {
    if (!paint_ || !hasPixels_) return false;
    std::vector<uint8_t>().swap(pixels_);
    hasPixels_ = false;
    return true;
}

void Texture2D::EnsurePixels() const {
    if (hasPixels_) return;
    auto& self = const_cast<Texture2D&>(*this);
    self.pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Both flags go up before any painting: hasPixels_ stops the painter's own reads and writes
    // from re-entering here, and painting_ stops Changing() from destroying the function while it
    // runs.
    hasPixels_ = true;
    painting_ = true;
    self.Fill(fill_);
    if (paint_) paint_(self);
    painting_ = false;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color fill, std::string name) {
    return std::make_shared<Texture2D>(width, height, fill, std::move(name));
}

Color Texture2D::GetPixel(int x, int y) const {
    EnsurePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // The half-pixel shift puts whole numbers on pixel centres: with width 4, u = 0.5 gives fx =
    // 1.5, an even mix of pixels 1 and 2. At u = 0 it gives -0.5, and GetPixel clamps pixel -1 to
    // 0, so the edge colour comes out unmixed. `repeat` plays no part here.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Tested before Changing(), so a write outside the image neither triggers painting nor costs
    // the texture its painter.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Changing();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::Fill(Color c) {
    Changing();
    uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
}

std::shared_ptr<Texture2D> Texture2D::Clone(std::string name) const {
    auto out = std::make_shared<Texture2D>(width_, height_, Colors::Clear, name.empty() ? name_ : std::move(name));
    // data() paints the source first if needed. The copy receives pixels but no painter, so
    // ReleasePixels() refuses it.
    out->pixels_ = data();
    out->linearFilter = linearFilter;
    out->repeat = repeat;
    return out;
}

bool Texture2D::CopyPixelsFrom(const Texture2D& other) {
    if (other.width_ != width_ || other.height_ != height_) return false;
    // Drops this texture's painter, which could otherwise replace the copied pixels after a
    // release.
    Changing();
    pixels_ = other.data();
    return true;
}

void Texture2D::PaintPixel(int x, int y, Color c, float coverage, Blend blend) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f);
    Color dst = GetPixel(x, y);
    if (blend == Blend::Replace) {
        // Alpha is mixed along with the colour, so replacing with a clear colour erases.
        SetPixel(x, y, coverage >= 1 ? c : glm::mix(dst, c, coverage));
        return;
    }
    float a = c.a * coverage;
    float outA = a + dst.a * (1 - a);
    // Stored colours are not premultiplied, so each is weighted by its alpha and the sum divided
    // by the resulting alpha. Half-transparent red over half-transparent blue gives alpha 0.75
    // with two thirds red and one third blue. A zero alpha skips the division.
    Color out = outA > 0 ? Color(glm::vec3(c) * a + glm::vec3(dst) * dst.a * (1 - a), 0) / outA : Colors::Clear;
    out.a = outA;
    SetPixel(x, y, out);
}

void Texture2D::FillRect(int x, int y, int width, int height, Color c, Blend blend) {
    // Clipped to the image up front; a rectangle wholly outside, or with a negative size, leaves
    // the loops empty.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + width), y1 = std::min(height_, y + height);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) PaintPixel(px, py, c, 1, blend);
}

void Texture2D::FillCircle(glm::vec2 centre, float radius, Color c, Blend blend) {
    // The box reaches a pixel beyond the radius because the soft edge extends half a pixel outside
    // it.
    int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + radius + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + radius + 1)));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            float d = std::hypot(px + 0.5f - centre.x, py + 0.5f - centre.y);
            // Coverage falls from 1 to 0 across one pixel centred on the edge: for radius 3, a
            // distance of 2.5 gives 1, 3 gives 0.5 and 3.5 gives 0.
            PaintPixel(px, py, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f), blend);
        }
}

void Texture2D::DrawLine(glm::vec2 from, glm::vec2 to, float thickness, Color c, Blend blend) {
    float r = std::max(thickness, 0.0f) * 0.5f;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(from.x, to.x) - r - 1)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(from.x, to.x) + r + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - r - 1)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(from.y, to.y) + r + 1)));
    glm::vec2 seg = to - from;
    float len2 = seg.x * seg.x + seg.y * seg.y;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            glm::vec2 p(px + 0.5f, py + 0.5f);
            // t is the nearest point's place along the segment, clamped so the ends come out
            // round. A zero-length line keeps t at 0, avoiding a division by zero, and draws a
            // dot.
            float t = len2 > 0 ? std::clamp(((p.x - from.x) * seg.x + (p.y - from.y) * seg.y) / len2, 0.0f, 1.0f) : 0;
            glm::vec2 q = from + seg * t;
            float d = std::hypot(p.x - q.x, p.y - q.y);
            // For a line from (0.5, 0.5) to (10.5, 0.5) of thickness 2, pixel (5, 1) has its
            // centre at (5.5, 1.5), distance 1 from the line, so its coverage is 1 + 0.5 - 1 =
            // 0.5.
            PaintPixel(px, py, c, std::clamp(r + 0.5f - d, 0.0f, 1.0f), blend);
        }
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(const std::vector<uint8_t>& bytes, std::string name) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever channels the file has, which the row size below
    // relies on.
    stbi_uc* img = bytes.empty() ? nullptr
                                 : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                                         &channels, 4);
    if (!img) {
        Log::Error("Texture2D: '" + name + "' is not a readable PNG (" +
                   (bytes.empty() ? std::string("empty") : std::string(stbi_failure_reason())) + ")");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h, Colors::Clear, std::move(name));
    size_t row = static_cast<size_t>(w) * 4;
    // PNG rows run top to bottom: with h = 3, row 0 here comes from file row 2.
    for (int y = 0; y < h; ++y)
        std::copy(img + static_cast<size_t>(h - 1 - y) * row, img + static_cast<size_t>(h - y) * row,
                  tex->pixels_.begin() + static_cast<size_t>(y) * row);
    stbi_image_free(img);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Texture2D: cannot open '" + path + "'; check the path");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Decoded under the full path so that an error names it; the short name is set afterwards.
    auto tex = DecodePNG(bytes, path);
    if (tex) tex->name_ = name;
    return tex;
}

std::vector<uint8_t> Texture2D::EncodePNG() const {
    EnsurePixels();
    size_t row = static_cast<size_t>(width_) * 4;
    // The flip goes into a separate buffer, leaving the texture's own bottom-up rows untouched.
    std::vector<uint8_t> topDown(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::copy(pixels_.begin() + static_cast<size_t>(height_ - 1 - y) * row,
                  pixels_.begin() + static_cast<size_t>(height_ - y) * row, topDown.begin() + static_cast<size_t>(y) * row);
    std::vector<uint8_t> out;
    // stb hands over encoded bytes through the callback, which appends them, so the output may
    // arrive in several pieces.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width_, height_, 4, topDown.data(), static_cast<int>(row));
    return out;
}

bool Texture2D::SavePNG(const std::string& path) const {
    // Encoding brings released pixels back first, so a repaintable texture can be saved at any
    // time.
    std::vector<uint8_t> bytes = EncodePNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() || !out) {
        Log::Error("Texture2D: cannot write '" + path + "'; check that the folder exists and is writable");
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

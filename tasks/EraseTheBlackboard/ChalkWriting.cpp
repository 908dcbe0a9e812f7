/*
 * Turns a board record into chalk amounts on a mask. The text and the optional drawing are first
 * painted on scratch textures, sized and placed inside the inset rectangle, and then the alpha of
 * the result is copied into the mask texel by texel. The drawing names and the writable characters
 * listed here must stay in step with what the drawing code and the stroke font can produce.
 */
#include "tasks/EraseTheBlackboard/ChalkWriting.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/Painter.h"
#include "engine/render/Texture2D.h"
#include "tasks/Shared/Painting/PaintMask.h"

namespace {
// Only the alpha ends up in the mask; the colour is dropped on the way.
const Color kChalk{1, 1, 1, 1};

// Each drawing fills a square of side 1 (units), origin bottom left.
void Draw(Painter& p, const std::string& name, float t) {
    // A name that matches no branch draws nothing, so a new entry in Drawings() needs a branch
    // here as well. Thicknesses are fractions of the square's side, like the coordinates.
    if (name == "triangle") {
        p.Polyline({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.8f}, {0.1f, 0.1f}}, t, kChalk);
        // A small square in the corner at (0.1, 0.1) marks the right angle.
        p.Polyline({{0.1f, 0.22f}, {0.22f, 0.22f}, {0.22f, 0.1f}}, t * 0.7f, kChalk);
    } else if (name == "flower") {
        p.Line({0.5f, 0.05f}, {0.5f, 0.55f}, t, kChalk);
        p.Arc({0.38f, 0.3f}, {0.12f, 0.06f}, 0, 360, t * 0.8f, kChalk);
        for (int i = 0; i < 6; ++i) {
            // Petal centres sit 60 degrees apart on a circle of radius 0.18: i = 0 gives (0.68,
            // 0.72) and i = 3 gives (0.32, 0.72).
            float a = 6.2831853f * i / 6;
            p.Arc({0.5f + 0.18f * std::cos(a), 0.72f + 0.18f * std::sin(a)}, {0.1f, 0.1f}, 0, 360, t * 0.8f, kChalk);
        }
        p.Ring({0.5f, 0.72f}, 0.07f, t * 0.8f, kChalk);
    } else if (name == "globe") {
        p.Ring({0.5f, 0.5f}, 0.42f, t, kChalk);
        p.Arc({0.5f, 0.5f}, {0.2f, 0.42f}, 0, 360, t * 0.7f, kChalk);
        p.Line({0.08f, 0.5f}, {0.92f, 0.5f}, t * 0.7f, kChalk);
        p.Arc({0.5f, 0.5f}, {0.38f, 0.12f}, 0, 180, t * 0.6f, kChalk);
    } else if (name == "castle") {
        p.Polyline({{0.1f, 0.05f}, {0.1f, 0.7f}, {0.2f, 0.7f}, {0.2f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.7f}, {0.4f, 0.7f},
                    {0.4f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0.7f}, {0.7f, 0.7f}, {0.7f, 0.6f}, {0.8f, 0.6f}, {0.8f, 0.7f},
                    {0.9f, 0.7f}, {0.9f, 0.05f}, {0.1f, 0.05f}},
                   t, kChalk);
        p.Polyline({{0.4f, 0.05f}, {0.4f, 0.3f}, {0.5f, 0.4f}, {0.6f, 0.3f}, {0.6f, 0.05f}}, t * 0.8f, kChalk);
        p.Line({0.5f, 0.7f}, {0.5f, 0.95f}, t * 0.6f, kChalk);
        p.Polyline({{0.5f, 0.95f}, {0.68f, 0.88f}, {0.5f, 0.82f}}, t * 0.6f, kChalk);
    } else if (name == "cat") {
        p.Ring({0.5f, 0.45f}, 0.3f, t, kChalk);
        p.Polyline({{0.26f, 0.62f}, {0.28f, 0.92f}, {0.45f, 0.74f}}, t, kChalk);
        p.Polyline({{0.55f, 0.74f}, {0.72f, 0.92f}, {0.74f, 0.62f}}, t, kChalk);
        p.Circle({0.4f, 0.52f}, 0.035f, kChalk);
        p.Circle({0.6f, 0.52f}, 0.035f, kChalk);
        p.Arc({0.5f, 0.36f}, {0.1f, 0.06f}, 200, 340, t * 0.7f, kChalk);
        // The sign mirrors the whiskers about x = 0.5: -1 runs from 0.38 out to 0.12, +1 from 0.62
        // out to 0.88.
        for (float s : {-1.0f, 1.0f}) {
            p.Line({0.5f + s * 0.12f, 0.42f}, {0.5f + s * 0.38f, 0.46f}, t * 0.5f, kChalk);
            p.Line({0.5f + s * 0.12f, 0.38f}, {0.5f + s * 0.38f, 0.34f}, t * 0.5f, kChalk);
        }
    }
}
}  // namespace

namespace ChalkWriting {

const std::vector<std::string>& Drawings() {
    static const std::vector<std::string> names = {"triangle", "flower", "globe", "castle", "cat"};
    return names;
}

bool CanWrite(char c) {
    // The casts matter because the character tests are undefined for negative values, which a
    // plain char can hold. Lower-case letters are refused.
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == ' ') return true;
    return std::string("+-=?!.$").find(c) != std::string::npos;   // the signs the stroke font has
}

void Write(const EraseTheBoardLevelValues& values, PaintMask& mask, int inset) {
    const int w = mask.width(), h = mask.height();
    auto tex = Texture2D::Create(w, h, Color{0, 0, 0, 0}, "Chalk");
    Painter p(*tex, 1);   // units are texels
    const float x0 = static_cast<float>(inset), y0 = static_cast<float>(inset);
    const float x1 = static_cast<float>(w - inset), y1 = static_cast<float>(h - inset);
    const float margin = 4;
    const float boxH = std::max(1.0f, y1 - y0 - 2 * margin);
    const bool drawing = !values.drawing.empty();
    // The drawing takes at most 34% of the usable width, and the text stops three margins (12
    // texels) short of it.
    const float drawSide = drawing ? std::min(boxH, (x1 - x0) * 0.34f) : 0;
    const float textRight = x1 - margin - (drawing ? drawSide + 3 * margin : 0);
    const float textW = std::max(1.0f, textRight - x0 - margin);

    const size_t n = values.lines.size();
    if (n > 0) {
        // One cap height for every line: as big as the box allows, the widest line fitting.
        float capH = boxH / (static_cast<float>(n) * 1.6f);
        for (const std::string& line : values.lines) {
            float unitWidth = Painter::TextWidth(line, 1);
            if (unitWidth > 0) capH = std::min(capH, textW / unitWidth);
        }
        // The floor of 4 texels comes after the width fit and wins over it, so a very long line
        // can be wider than its share.
        capH = std::max(4.0f, capH);
        const float stroke = std::max(1.5f, capH * 0.14f);
        const float pitch = boxH / static_cast<float>(n);
        for (size_t i = 0; i < n; ++i) {
            // Centres the capitals in their row, first line on top. With boxH 160 and two lines,
            // pitch is 80 and capH at most 50, so the first baseline lies 65 texels below the
            // box's top, leaving 15 above and 15 below the letters.
            float baseline = y1 - margin - pitch * static_cast<float>(i) - (pitch + capH) * 0.5f;
            p.Text(values.lines[i], {x0 + margin, baseline}, capH, stroke, kChalk);
        }
    }
    if (drawing) {
        // Drawn on its own square (Painter's units start at the corner), then laid over the text.
        auto sub = Texture2D::Create(static_cast<int>(std::ceil(drawSide)), static_cast<int>(std::ceil(drawSide)),
                                     Color{0, 0, 0, 0}, "ChalkDrawing");
        Painter sp(*sub, drawSide);
        // Strokes are 3% of the side but at least 2 texels, divided by the side to get units: a
        // side of 100 gives 0.03, a side of 40 gives 0.05.
        Draw(sp, values.drawing, std::max(2.0f, drawSide * 0.03f) / drawSide);
        const int ox = static_cast<int>(x1 - margin - drawSide), oy = static_cast<int>(y0 + margin + (boxH - drawSide) * 0.5f);
        for (int y = 0; y < sub->height(); ++y)
            for (int x = 0; x < sub->width(); ++x) {
                Color c = sub->GetPixel(x, y);
                if (c.a <= 0) continue;
                Color under = tex->GetPixel(ox + x, oy + y);
                // The stronger alpha wins, so faint edge pixels of the drawing never thin out text
                // beneath them.
                if (c.a > under.a) tex->SetPixel(ox + x, oy + y, c);
            }
    }
    // The chalk's coverage becomes the amount; nothing outside the reachable rectangle.
    const auto& px = tex->data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool reachable = x >= inset && y >= inset && x < w - inset && y < h - inset;
            float a = px[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f;
            mask.Set(x, y, reachable ? a : 0);
        }
    // Comes last, once the mask holds its final chalk.
    mask.MarkStart();
}

}  // namespace ChalkWriting

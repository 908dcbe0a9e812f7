/*
 * Draws anti-aliased shapes and stroke lettering into a texture, with positions and sizes given in
 * the caller's units and scaled to pixels by the painter's unit. Circles, ellipses, rings and
 * rectangles go through Shape, which turns a signed distance into pixel coverage. Lines, arcs and
 * text become point lists for Polyline, which merges its segments into one distance field before
 * painting. Polygon instead counts sample points inside the outline. All of them blend over what
 * is already there, so the order of calls decides what covers what.
 */
#include "content/Painter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
constexpr float kPi = 3.14159265358979f;

// Projects p onto the line through a and b and clamps the foot to the segment. Beyond an end the
// distance is measured to that end point, which gives strokes round caps. When a equals b, t stays
// 0 and the result is the plain distance to a, with no division by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Stroke glyphs on a 4 x 6 grid (cap height 6), each a list of polylines.
using Glyph = std::vector<std::vector<glm::vec2>>;
// The origin is the glyph's bottom left corner and y points up. Only capitals, digits and a few
// signs are listed. Dots are strokes 0.1 long that the line thickness turns into round spots, and
// the bar of '$' reaches beyond the cap height, from -0.8 to 6.8.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> g = {
        {'A', {{{0, 0}, {2, 6}, {4, 0}}, {{0.8f, 2.4f}, {3.2f, 2.4f}}}},
        {'B', {{{0, 3}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}}}},
        {'C', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}}}},
        {'D', {{{0, 0}, {0, 6}, {2.5f, 6}, {4, 4.5f}, {4, 1.5f}, {2.5f, 0}, {0, 0}}}},
        {'E', {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}}},
        {'F', {{{4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {3, 3}}}},
        {'G', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {2, 3}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{1, 6}, {3, 6}}, {{2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'J', {{{1, 6}, {4, 6}}, {{3, 6}, {3, 1}, {2, 0}, {1, 0}, {0, 1}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2.5f}}, {{1.3f, 3.5f}, {4, 0}}}},
        {'L', {{{0, 6}, {0, 0}, {4, 0}}}},
        {'M', {{{0, 0}, {0, 6}, {2, 3}, {4, 6}, {4, 0}}}},
        {'N', {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}},
        {'O', {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}}},
        {'P', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
        {'Q', {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}, {{2.5f, 1.5f}, {4, 0}}}},
        {'R', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{2, 3}, {4, 0}}}},
        {'S', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'T', {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}}},
        {'U', {{{0, 6}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 6}}}},
        {'V', {{{0, 6}, {2, 0}, {4, 6}}}},
        {'W', {{{0, 6}, {1, 0}, {2, 4}, {3, 0}, {4, 6}}}},
        {'X', {{{0, 0}, {4, 6}}, {{0, 6}, {4, 0}}}},
        {'Y', {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}}},
        {'Z', {{{0, 6}, {4, 6}, {0, 0}, {4, 0}}}},
        {'0', {{{1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}}}},
        {'1', {{{1, 5}, {2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'2', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {0, 0}, {4, 0}}}},
        {'3', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1.5f, 3}}, {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'4', {{{3, 0}, {3, 6}, {0, 2}, {4, 2}}}},
        {'5', {{{4, 6}, {0, 6}, {0, 3.5f}, {3, 3.5f}, {4, 2.5f}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'6', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.5f}, {3, 3.5f}, {0, 3.5f}}}},
        {'7', {{{0, 6}, {4, 6}, {1.5f, 0}}}},
        {'8', {{{1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0},
                {4, 1}, {4, 2}, {3, 3}}}},
        {'9', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 3.5f}, {1, 2.5f}, {4, 2.5f}}}},
        {'+', {{{2, 1}, {2, 5}}, {{0, 3}, {4, 3}}}},
        {'-', {{{0.5f, 3}, {3.5f, 3}}}},
        {'=', {{{0.5f, 2}, {3.5f, 2}}, {{0.5f, 4}, {3.5f, 4}}}},
        {'?', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {2, 2.5f}, {2, 1.6f}}, {{2, 0.1f}, {2, 0.2f}}}},
        {'!', {{{2, 6}, {2, 1.8f}}, {{2, 0.1f}, {2, 0.2f}}}},
        {'.', {{{2, 0.1f}, {2, 0.2f}}}},
        {'$', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}},
               {{2, -0.8f}, {2, 6.8f}}}},
    };
    return g;
}
// A glyph is up to 4 units wide, so this leaves a gap of 1.6 before the next one.
constexpr float kGlyphAdvance = 5.6f;   // grid units per character
constexpr float kSpaceAdvance = 3.5f;
}  // namespace

// `min` and `max` bound the shape in the caller's units, while `distance` gets pixel centres and
// must answer in pixels, negative inside. A shape that reaches outside its bounds is cut off
// there.
void Painter::Shape(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& distance, Color c) {
    glm::vec2 a = ToPx(min), b = ToPx(max);
    // The box is widened by 2 px to make room for the soft edge and clipped to the texture. A
    // shape wholly outside gives an empty range, and the loops do nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 2);
    int x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 2);
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 2);
    int y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = distance({x + 0.5f, y + 0.5f});
            // A pixel centre on the edge (d = 0) is half covered. At 0.5 px inside it is fully
            // covered, and at 0.5 px outside not at all.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) tex_.PaintPixel(x, y, c, coverage, Texture2D::Blend::Over);
        }
}

void Painter::Circle(glm::vec2 centre, float radius, Color c) { Ellipse(centre, {radius, radius}, c); }

void Painter::Ellipse(glm::vec2 centre, glm::vec2 radii, Color c, float rotationDegrees) {
    // The floor of 0.01 px keeps a zero radius from causing a division by zero below.
    glm::vec2 cp = ToPx(centre), rp = glm::max(ToPx(radii), glm::vec2(0.01f));
    float ang = rotationDegrees * kPi / 180, cs = std::cos(ang), sn = std::sin(ang);
    // The larger radius is used in both directions, so the box holds the ellipse at whatever angle
    // it is turned.
    float reach = std::max(radii.x, radii.y);
    Shape(centre - glm::vec2(reach), centre + glm::vec2(reach),
          [&](glm::vec2 p) {
              glm::vec2 d = p - cp;
              // Turns the pixel's offset back by the rotation, so the ellipse can be measured
              // along its own axes.
              glm::vec2 l(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
              float k = glm::length(l / rp);
              // k is 1 on the outline, so this is an exact distance for a circle and an estimate
              // for an ellipse. With radii of 20 and 10 px, a point 2 px past the long end has k =
              // 1.1 and gets 1 instead of 2, so the edge is softer there.
              return (k - 1) * std::min(rp.x, rp.y);
          },
          c);
}

// `radius` runs to the middle of the band, so half the thickness lies on each side of it.
void Painter::Ring(glm::vec2 centre, float radius, float thickness, Color c) {
    glm::vec2 cp = ToPx(centre);
    float r = radius * unit_, half = thickness * unit_ * 0.5f;
    float reach = radius + thickness;
    Shape(centre - glm::vec2(reach), centre + glm::vec2(reach),
          [&](glm::vec2 p) { return std::abs(glm::length(p - cp) - r) - half; }, c);
}

// Returns the points in pixels, but `lo` and `hi` in the caller's units. It reads points[0], so
// the list must not be empty; both callers check that first.
std::vector<glm::vec2> Painter::ToPx(const std::vector<glm::vec2>& points, glm::vec2& lo, glm::vec2& hi) const {
    std::vector<glm::vec2> px;
    lo = hi = points[0];
    for (auto& p : points) {
        px.push_back(ToPx(p));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return px;
}

void Painter::Line(glm::vec2 a, glm::vec2 b, float thickness, Color c) { Polyline({a, b}, thickness, c); }

void Painter::Polyline(const std::vector<glm::vec2>& points, float thickness, Color c) {
    if (points.empty()) return;
    glm::vec2 lo, hi;
    std::vector<glm::vec2> px = ToPx(points, lo, hi);
    float half = thickness * unit_ * 0.5f;
    // One distance field for the whole line, so joints do not double the alpha. Each
    // segment only visits the pixels it can cover (its box grown by the half width and a
    // pixel); a farther segment cannot bring a pixel any coverage.
    glm::vec2 a = ToPx(lo - glm::vec2(thickness)), b = ToPx(hi + glm::vec2(thickness));
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 2);
    int x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 2);
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 2);
    int y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 2);
    // With the line wholly off the texture, the width or height below would be zero or negative
    // and give a meaningless buffer size.
    if (x1 < x0 || y1 < y0) return;
    int w = x1 - x0 + 1;
    // Holds, for each pixel of the box, the distance to the nearest segment. The huge start value
    // leaves pixels that no segment visits without coverage.
    std::vector<float> nearest(static_cast<size_t>(w) * (y1 - y0 + 1), 1e9f);
    auto visit = [&](glm::vec2 p0, glm::vec2 p1, auto&& distance) {
        // Coverage ends half a pixel beyond the half width, so a margin of 1 px is enough.
        float reach = half + 1;
        int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(p0.x, p1.x) - reach)));
        int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(p0.x, p1.x) + reach)));
        int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(p0.y, p1.y) - reach)));
        int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(p0.y, p1.y) + reach)));
        for (int y = sy0; y <= sy1; ++y)
            for (int x = sx0; x <= sx1; ++x) {
                float& n = nearest[static_cast<size_t>(y - y0) * w + (x - x0)];
                n = std::min(n, distance(glm::vec2(x + 0.5f, y + 0.5f)));
            }
    };
    // A single point has no segment, so it is drawn as a round dot as wide as the line.
    if (px.size() == 1) visit(px[0], px[0], [&](glm::vec2 p) { return glm::length(p - px[0]); });
    for (size_t i = 1; i < px.size(); ++i)
        visit(px[i - 1], px[i], [&](glm::vec2 p) { return SegmentDistance(p, px[i - 1], px[i]); });
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Taking off the half width turns the distance to the centre line into the distance to
            // the stroke's edge, which then fades as in Shape.
            float coverage = std::clamp(0.5f - (nearest[static_cast<size_t>(y - y0) * w + (x - x0)] - half), 0.0f, 1.0f);
            if (coverage > 0) tex_.PaintPixel(x, y, c, coverage, Texture2D::Blend::Over);
        }
}

// Angles are in degrees, and a1 may be smaller than a0 to run the other way. Both ends are
// included, so 32 steps give 33 points. At least one step is forced, which avoids dividing by
// zero.
std::vector<glm::vec2> Painter::ArcPoints(glm::vec2 centre, glm::vec2 radii, float a0, float a1, int steps) {
    std::vector<glm::vec2> out;
    steps = std::max(1, steps);
    for (int i = 0; i <= steps; ++i) {
        float a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
        out.push_back(centre + glm::vec2(std::cos(a) * radii.x, std::sin(a) * radii.y));
    }
    return out;
}

// Alternates outer and inner points, starting with a tip at `startDegrees`. Five tips give 10
// points 36 degrees apart. The first point is not repeated at the end, because Polygon closes the
// outline itself.
std::vector<glm::vec2> Painter::StarPoints(glm::vec2 centre, float outer, float inner, int tips, float startDegrees) {
    std::vector<glm::vec2> out;
    float start = startDegrees * kPi / 180;
    for (int i = 0; i < 2 * tips; ++i) {
        float a = start + i * kPi / tips, r = i % 2 == 0 ? outer : inner;
        out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

std::shared_ptr<Texture2D> Painter::Paint(std::shared_ptr<Texture2D> texture, float unit,
                                          const std::function<void(Painter&)>& draw) {
    Painter p(*texture, unit);
    draw(p);
    // Must follow the drawing, since it is what puts the painted pixels to use.
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Painter::PaintLater(std::shared_ptr<Texture2D> texture, float unit,
                                               std::function<void(Painter&)> draw) {
    // The texture keeps the callback and supplies itself when it runs, so the Painter is made only
    // then. Anything `draw` captured by reference must still be alive at that time.
    texture->PaintLater([unit, draw = std::move(draw)](Texture2D& t) {
        Painter p(t, unit);
        draw(p);
    });
    texture->Apply();
    return texture;
}

// Uses 32 segments whatever the size: a half circle bends by 180 / 32, about 5.6 degrees, at each
// joint.
void Painter::Arc(glm::vec2 centre, glm::vec2 radii, float a0, float a1, float thickness, Color c) {
    Polyline(ArcPoints(centre, radii, a0, a1, 32), thickness, c);
}

// Fills the outline by the even-odd rule, so the direction of the points does not matter and areas
// that overlap twice are left empty. Fewer than three points draw nothing.
void Painter::Polygon(const std::vector<glm::vec2>& points, Color c) {
    if (points.size() < 3) return;
    glm::vec2 lo, hi;
    std::vector<glm::vec2> px = ToPx(points, lo, hi);
    glm::vec2 a = ToPx(lo), b = ToPx(hi);
    int x0 = std::max(0, static_cast<int>(std::floor(a.x)) - 1), x1 = std::min(tex_.width() - 1, static_cast<int>(std::ceil(b.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(a.y)) - 1), y1 = std::min(tex_.height() - 1, static_cast<int>(std::ceil(b.y)));
    // 4 x 4 samples a pixel, found by spans: on each sample row the edge crossings are
    // sorted once, and a sample is inside when an odd number of them lie to its right
    // (the same even-odd test, per row instead of per sample and edge).
    if (x1 < x0) return;
    std::vector<int> hits(static_cast<size_t>(x1 - x0 + 1));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(hits.begin(), hits.end(), 0);
        for (int sy = 0; sy < 4; ++sy) {
            // The four sample rows of a pixel lie at 0.125, 0.375, 0.625 and 0.875 of its height.
            float py = y + (sy + 0.5f) / 4;
            xs.clear();
            // j trails i and starts at the last point, so the edge from last to first closes the
            // outline.
            for (size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
                const glm::vec2 &a = px[i], &b = px[j];
                // Counting only one end as above the row makes a corner exactly on it count once
                // for a side passing through. It also skips level edges, for which the division
                // would be by zero.
                if ((a.y > py) != (b.y > py)) xs.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
            }
            if (xs.empty()) continue;
            std::sort(xs.begin(), xs.end());
            // Samples run left to right and the crossings are sorted, so this count only grows
            // within a row and need not start again for each pixel.
            size_t passed = 0;   // crossings at or left of the sample
            for (int x = x0; x <= x1; ++x)
                for (int sx = 0; sx < 4; ++sx) {
                    float sample = x + (sx + 0.5f) / 4;
                    while (passed < xs.size() && xs[passed] <= sample) ++passed;
                    // With crossings at 3.2 and 7.9, a sample at 5.125 has passed one and has one
                    // to its right, so it is inside. At 8.125 none is left, and it is outside.
                    if ((xs.size() - passed) & 1) ++hits[static_cast<size_t>(x - x0)];
                }
        }
        // The hits out of 16 samples become the coverage: 8 hits paint the pixel at half strength.
        for (int x = x0; x <= x1; ++x)
            if (int h = hits[static_cast<size_t>(x - x0)]) tex_.PaintPixel(x, y, c, h / 16.0f, Texture2D::Blend::Over);
    }
}

void Painter::Rect(glm::vec2 min, glm::vec2 max, Color c) { RoundRect(min, max, 0, c); }

void Painter::RoundRect(glm::vec2 min, glm::vec2 max, float radius, Color c) {
    glm::vec2 lo = ToPx(glm::min(min, max)), hi = ToPx(glm::max(min, max));
    // The radius is held to half the shorter side, so too large a value gives a pill shape instead
    // of a broken outline.
    float r = std::min({radius * unit_, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    // `half` is the half size of the inner core that is left after taking the radius off each
    // side. The distance below is measured from that core and then reduced by the radius.
    glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - glm::vec2(r);
    Shape(min, max,
          [&](glm::vec2 p) {
              glm::vec2 q = glm::abs(p - centre) - half;
              return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          c);
}

// Width from the first glyph's left edge to the last glyph's right edge, without the gap after it.
// "AB" at height 6 gives 2 x 5.6 - 1.6 = 9.6.
float Painter::TextWidth(std::string_view text, float height) {
    float unit = height / 6, w = 0;
    for (char ch : text) w += (ch == ' ' ? kSpaceAdvance : kGlyphAdvance) * unit;
    return text.empty() ? 0 : w - (kGlyphAdvance - 4) * unit;
}

// Draws from `origin`, the bottom left of the first glyph, and returns how far the pen moved. That
// includes the gap after the last glyph, so "AB" at height 6 returns 11.2 where TextWidth gives
// 9.6.
float Painter::Text(std::string_view text, glm::vec2 origin, float height, float thickness, Color c) {
    float unit = height / 6;
    glm::vec2 pen = origin;
    for (char raw : text) {
        // Lower case is drawn with the capital glyphs. The cast to unsigned char is needed because
        // toupper is undefined for negative values.
        char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (ch == ' ') {
            pen.x += kSpaceAdvance * unit;
            continue;
        }
        auto it = Glyphs().find(ch);
        if (it != Glyphs().end())
            for (const auto& stroke : it->second) {
                std::vector<glm::vec2> pts;
                for (auto p : stroke) pts.push_back(pen + p * unit);
                Polyline(pts, thickness, c);
            }
        // The pen also moves on for a character without a glyph, which leaves a blank of normal
        // width and keeps the result in step with TextWidth.
        pen.x += kGlyphAdvance * unit;
    }
    return pen.x - origin.x;
}

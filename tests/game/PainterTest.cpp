/*
 * Checks Painter's polygon fill and polyline stroke against slow references that visit every
 * pixel. Each case paints one shape twice, once through Painter with points in units of 10 px and
 * once through the reference in plain pixels, into two clear 64x64 textures. The two must then
 * hold equal data, so a changed sample position, edge rule or coverage formula on either side
 * fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Painter.h"

namespace {

// The plain even-odd test of every sample against every edge: what span filling must match.
bool Inside(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    bool inside = false;
    // j starts at the last point, so the closing edge is tested too. For an empty polygon size() -
    // 1 wraps round, but the loop never runs and the result is false.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 &a = poly[i], &b = poly[j];
        // An edge counts only when its ends lie on different sides of p.y, so a horizontal edge
        // never reaches the division. For the edge (0,0) to (10,10) and p = (2,5) the crossing is
        // at x = 5; 2 < 5, so the state flips.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void ReferencePolygon(Texture2D& tex, const std::vector<glm::vec2>& pixels, Color c) {
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            // Sixteen samples sit at offsets 0.125, 0.375, 0.625 and 0.875 on both axes; 4 hits
            // give a coverage of 0.25.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (Inside({x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4}, pixels)) ++hits;
            if (hits) tex.PaintPixel(x, y, c, hits / 16.0f, Texture2D::Blend::Over);
        }
}

TEST(PainterTest, FilledPolygonsMatchTheSampleBySampleCoverage) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;   // units of 10 px
    } cases[] = {
        {"star", Painter::StarPoints({3.2f, 3.1f}, 2.9f, 1.2f, 5, 90)},
        {"concave", {{0.3f, 0.4f}, {5.7f, 0.2f}, {5.9f, 5.5f}, {3.1f, 1.9f}, {0.5f, 5.8f}}},
        {"bow tie (crossing edges)", {{0.5f, 0.5f}, {5.5f, 5.5f}, {5.5f, 0.5f}, {0.5f, 5.5f}}},
        {"past the edges", {{-2, -1}, {4.33f, 2.05f}, {9, 7}, {1.5f, 7.5f}}},
        {"thin sliver", {{0.2f, 3.0f}, {6.1f, 3.07f}, {6.1f, 3.12f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto painted = Texture2D::Create(64, 64, Colors::Clear, "Painted");
        auto expected = Texture2D::Create(64, 64, Colors::Clear, "Expected");
        Painter(*painted, 10).Polygon(c.points, Color(0.2f, 0.6f, 0.9f, 0.8f));
        std::vector<glm::vec2> px;
        for (auto p : c.points) px.push_back(p * 10.0f);
        ReferencePolygon(*expected, px, Color(0.2f, 0.6f, 0.9f, 0.8f));
        EXPECT_EQ(painted->data(), expected->data());
    }
}

// Every pixel against every segment: what the per-segment visit must match.
void ReferencePolyline(Texture2D& tex, const std::vector<glm::vec2>& px, float half, Color c) {
    auto segment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // Clamping keeps the nearest point on the segment, which rounds the ends; two equal points
        // give t = 0 instead of a division by zero.
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t));
    };
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // A single point has no segment, so its own distance makes the dot. An empty list
            // keeps 1e9 and paints nothing.
            float d = px.size() == 1 ? glm::length(p - px[0]) : 1e9f;
            for (size_t i = 1; i < px.size(); ++i) d = std::min(d, segment(p, px[i - 1], px[i]));
            // Coverage fades over one pixel centred on the stroke's edge: with half = 4.5, d = 4
            // gives 1, d = 4.5 gives 0.5 and d = 5 gives 0.
            float coverage = std::clamp(0.5f - (d - half), 0.0f, 1.0f);
            if (coverage > 0) tex.PaintPixel(x, y, c, coverage, Texture2D::Blend::Over);
        }
}

TEST(PainterTest, StrokesMatchTheWholeDistanceField) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;   // units of 10 px
        float thickness;
    } cases[] = {
        {"dot", {{3.1f, 2.7f}}, 0.9f},
        {"zigzag with sharp joints", {{0.5f, 0.5f}, {3, 5.5f}, {3.2f, 0.8f}, {5.8f, 5.1f}}, 0.7f},
        {"arc", Painter::ArcPoints({3.2f, 3.2f}, {2.5f, 1.8f}, 10, 300, 32), 0.35f},
        {"hairline off the edge", {{-1, 3}, {7.5f, 3.33f}}, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto painted = Texture2D::Create(64, 64, Colors::Clear, "Painted");
        auto expected = Texture2D::Create(64, 64, Colors::Clear, "Expected");
        Color ink(0.1f, 0.1f, 0.3f, 0.9f);
        Painter(*painted, 10).Polyline(c.points, c.thickness, ink);
        std::vector<glm::vec2> px;
        for (auto p : c.points) px.push_back(p * 10.0f);
        // Thickness is the full width in units, so 0.9 becomes a half width of 4.5 px.
        ReferencePolyline(*expected, px, c.thickness * 10 * 0.5f, ink);
        EXPECT_EQ(painted->data(), expected->data());
    }
}

}  // namespace

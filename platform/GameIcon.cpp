/*
 * Draws the icon from formulas, so it comes out smooth at any pixel size. For every pixel, Draw
 * measures the signed distance from its centre to each shape, negative inside, turns that into a
 * coverage and blends the layers from bottom to top with Over. The result is rows of RGBA bytes,
 * top row first, with colour not multiplied by alpha.
 */
#include "platform/GameIcon.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace {
// Signed distances in icon units (the icon spans [0, 1] both ways, y down).
float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // half already includes the rounded corners. At the centre of the frame shape q is -0.34, so
    // the result is -0.34 - 0.12 = -0.46, the distance to the edge.
    glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, clamped to its ends, which gives round
    // caps. a and b must differ, or this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    // Close enough for small, round shapes.
    glm::vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

struct Layer {
    float distance;
    glm::vec4 colour;
};

glm::vec4 Over(glm::vec4 below, glm::vec4 above) {
    float a = above.a + below.a * (1 - above.a);
    if (a <= 0) return glm::vec4(0);
    // Dividing by the joint alpha keeps edge colours full: red at half coverage over nothing stays
    // pure red with alpha 0.5 instead of darkening.
    glm::vec3 c = (glm::vec3(above) * above.a + glm::vec3(below) * below.a * (1 - above.a)) / a;
    return glm::vec4(c, a);
}
}  // namespace

std::vector<uint8_t> GameIcon::Draw(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    const float pixel = 1.0f / static_cast<float>(size);
    const glm::vec4 frame(0.55f, 0.34f, 0.17f, 1), board(0.16f, 0.40f, 0.25f, 1), chalk(0.96f, 0.96f, 0.92f, 1),
        apple(0.85f, 0.13f, 0.12f, 1), shine(1, 0.55f, 0.5f, 1), leaf(0.30f, 0.70f, 0.22f, 1), stem(0.35f, 0.22f, 0.1f, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel);
            // The order matters, as later entries cover earlier ones. Subtracting a constant from
            // a segment's distance gives the stroke its half width, and std::min joins two shapes
            // into one.
            const Layer layers[] = {
                {RoundedBox(p, {0.5f, 0.5f}, {0.46f, 0.46f}, 0.12f), frame},
                {RoundedBox(p, {0.5f, 0.5f}, {0.37f, 0.37f}, 0.06f), board},
                {std::min(Segment(p, {0.22f, 0.45f}, {0.38f, 0.62f}), Segment(p, {0.38f, 0.62f}, {0.70f, 0.24f})) - 0.05f,
                 chalk},
                {std::min(Ellipse(p, {0.66f, 0.72f}, {0.14f, 0.13f}), Ellipse(p, {0.76f, 0.72f}, {0.13f, 0.13f})), apple},
                {Ellipse(p, {0.64f, 0.68f}, {0.03f, 0.045f}), shine},
                {Segment(p, {0.71f, 0.60f}, {0.73f, 0.53f}) - 0.015f, stem},
                {Ellipse(p, {0.79f, 0.55f}, {0.06f, 0.03f}), leaf},
            };
            glm::vec4 c(0);
            for (const Layer& l : layers) {
                // The edge fades over one pixel: a centre on the outline gets 0.5, half a pixel
                // inside gets 1 and half a pixel outside gets 0.
                float coverage = std::clamp(0.5f - l.distance / pixel, 0.0f, 1.0f);
                c = Over(c, glm::vec4(glm::vec3(l.colour), l.colour.a * coverage));
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
        }
    return out;
}

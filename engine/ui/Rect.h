#pragma once
#include <glm/vec2.hpp>

// An axis-aligned rectangle: x, y is the minimum corner. In a RectTransform's own space the
// rect is relative to its pivot; on screen it is in pixels (origin bottom left, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open like the usual UI rect, so two rects sharing an edge never both claim a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // (0, 0) is the minimum corner, (1, 1) the maximum.
    glm::vec2 PointFromNormalized(glm::vec2 n) const { return {x + width * n.x, y + height * n.y}; }

    bool operator==(const Rect&) const = default;
};

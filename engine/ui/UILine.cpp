/*
 * Stores a polyline and turns it into quads, one for each segment of usable length; the three
 * editing methods each bump version_.
 */
#include "engine/ui/UILine.h"

#include <glm/geometric.hpp>

void UILine::AddPoint(glm::vec2 local) {
    points_.push_back(local);
    ++version_;
}

void UILine::SetPoints(const std::vector<glm::vec2>& points) {
    points_ = points;
    ++version_;
}

void UILine::Clear() {
    points_.clear();
    ++version_;
}

void UILine::PopulateMesh(UiMesh& mesh) const {
    // Written as a negation so that a NaN thickness is rejected too.
    if (points_.empty() || !(thickness > 0)) return;
    float h = thickness * 0.5f;
    Color c = DrawColor();
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 dir) {
        glm::vec2 n(-dir.y, dir.x);
        // From (0, 0) to (100, 0) at thickness 10, the quad covers x -5 to 105 and y -5 to 5.
        a -= dir * h;
        b += dir * h;
        uint32_t i0 = mesh.Add(a - n * h, {0, 0}, c);
        uint32_t i1 = mesh.Add(a + n * h, {0, 1}, c);
        uint32_t i2 = mesh.Add(b + n * h, {1, 1}, c);
        uint32_t i3 = mesh.Add(b - n * h, {1, 0}, c);
        mesh.AddQuad(i0, i1, i2, i3);
    };
    bool drew = false;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        glm::vec2 d = points_[i + 1] - points_[i];
        float len = glm::length(d);
        if (len < 1e-6f) continue;   // repeated points add nothing
        quad(points_[i], points_[i + 1], d / len);
        drew = true;
    }
    // Also reached when no segment was long enough; thickness 10 gives a 10 by 10 dot.
    if (!drew) quad(points_[0], points_[0], {1, 0});
}

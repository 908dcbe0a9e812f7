/*
 * Stores a polyline and turns it into a camera-facing ribbon. The setters edit the points and bump
 * a version when they do. BuildMesh takes the points in world space, measures the distance along
 * them, emits two vertices per point and joins neighbouring pairs with two triangles each.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Object.h"

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // The last point is copied before the resize, and a negative count has already become zero.
    glm::vec3 fill = positions_.empty() ? glm::vec3(0) : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
    ++version_;
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[index] = position;
    ++version_;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : glm::vec3(0);
}

void LineRenderer::SetPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    ++version_;
}

void LineRenderer::AddPosition(const glm::vec3& position) {
    positions_.push_back(position);
    ++version_;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !gameObject()) return positions_;
    glm::mat4 m = transform().LocalToWorld();
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    for (auto& p : positions_) out.push_back(glm::vec3(m * glm::vec4(p, 1)));
    return out;
}

void LineRenderer::BuildMesh(const glm::vec3& viewPosition, Mesh& out) const {
    out.Clear();
    std::vector<glm::vec3> pts = WorldPositions();
    // Closing needs at least three points, since with two the line would only retrace itself.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) {
        out.MarkChanged();
        return;
    }
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    float total = along.back();

    for (size_t i = 0; i < pts.size(); ++i) {
        // When all points coincide there is no length to divide by, so the fraction comes from the
        // index instead.
        float f = total > 0 ? along[i] / total : static_cast<float>(i) / (pts.size() - 1);
        glm::vec3 prev = pts[i > 0 ? i - 1 : i];
        glm::vec3 next = pts[i + 1 < pts.size() ? i + 1 : i];
        // Inner points use the direction between both neighbours, which smooths the bend; the two
        // ends use their single segment.
        glm::vec3 tangent = next - prev;
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1, 0, 0);
        glm::vec3 toView = viewPosition - pts[i];
        glm::vec3 side = glm::cross(tangent, toView);
        // Looking straight along the line leaves no sideways direction, so world up stands in, and
        // then the x axis if the line is itself vertical.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, glm::vec3(0, 1, 0));
        if (glm::dot(side, side) < 1e-12f) side = glm::vec3(1, 0, 0);
        // Half the width goes to each side. Widths of 0.2 and 0.4 with a multiplier of 1 give 0.15
        // at the middle.
        float w = glm::mix(startWidth, endWidth, f) * widthMultiplier * 0.5f;
        side = glm::normalize(side) * w;
        glm::vec3 normal = glm::dot(toView, toView) > 1e-12f ? glm::normalize(toView) : glm::vec3(0, 0, -1);
        Color c = glm::mix(startColor, endColor, f);
        out.vertices.push_back(pts[i] - side);
        out.vertices.push_back(pts[i] + side);
        out.normals.push_back(normal);
        out.normals.push_back(normal);
        out.uv.push_back({f, 0});
        out.uv.push_back({f, 1});
        out.colors.push_back(c);
        out.colors.push_back(c);
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        // Point i owns vertices 2i and 2i + 1, so a and b lie at this point and c and d at the
        // next.
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Clockwise towards the viewer: flip a quad whose face points away.
        glm::vec3 n = glm::cross(out.vertices[b] - out.vertices[a], out.vertices[c] - out.vertices[a]);
        glm::vec3 mid = (out.vertices[a] + out.vertices[d]) * 0.5f;
        if (glm::dot(n, viewPosition - mid) >= 0) out.indices.insert(out.indices.end(), {a, b, c, c, b, d});
        else out.indices.insert(out.indices.end(), {a, c, b, c, d, b});
    }
    out.MarkChanged();
}

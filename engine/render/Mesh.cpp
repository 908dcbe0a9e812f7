/*
 * Maintains triangle geometry: it rebuilds normals, measures bounds and mixes blend shapes into
 * separate output arrays, leaving the mesh itself unchanged by a blend. Code that edits the public
 * arrays directly must call MarkChanged itself, as Clear does not bump the version.
 */
#include "engine/render/Mesh.h"

#include <limits>

int Mesh::BlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    blendShapes.clear();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    // An incomplete triangle at the end is ignored, and one with an index out of range is skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left-handed, clockwise front faces: (b - a) x (c - a) points out.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product's length is twice the triangle's area, so larger triangles pull a
        // shared normal harder.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices without a usable triangle get an up normal rather than a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

glm::vec3 Mesh::boundsMin() const {
    glm::vec3 m(std::numeric_limits<float>::max());
    for (auto& v : vertices) m = glm::min(m, v);
    return vertices.empty() ? glm::vec3(0) : m;
}

glm::vec3 Mesh::boundsMax() const {
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (auto& v : vertices) m = glm::max(m, v);
    return vertices.empty() ? glm::vec3(0) : m;
}

void Mesh::Blend(const std::vector<float>& weights, std::vector<glm::vec3>& outVertices,
                 std::vector<glm::vec3>& outNormals) const {
    outVertices = vertices;
    outNormals = normals;
    for (size_t s = 0; s < blendShapes.size() && s < weights.size(); ++s) {
        // A weight of 50 adds half the offset. Weights are not clamped, so 150 overshoots to 1.5
        // times, and the blended normals are not renormalised.
        float w = weights[s] / 100.0f;
        if (w == 0) continue;
        const BlendShape& b = blendShapes[s];
        for (size_t i = 0; i < outVertices.size() && i < b.deltaVertices.size(); ++i)
            outVertices[i] += b.deltaVertices[i] * w;
        for (size_t i = 0; i < outNormals.size() && i < b.deltaNormals.size(); ++i)
            outNormals[i] += b.deltaNormals[i] * w;
    }
}

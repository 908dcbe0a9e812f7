#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

// Geometry a Graphic hands the renderer: positions in the graphic's rect-local space
// (reference units relative to the pivot), texture coordinates, and the final vertex colour.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;   // triangles

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t Add(glm::vec2 position, glm::vec2 uv, Color color) {
        vertices.push_back({position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
        AddTriangle(bl, br, tr);   // counter-clockwise, like every UI triangle
        AddTriangle(tr, tl, bl);
    }
    // Signed area of all triangles (positive when counter-clockwise); tests and fill checks use it.
    float Area() const {
        float a = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            glm::vec2 p = vertices[indices[i]].position, q = vertices[indices[i + 1]].position,
                      r = vertices[indices[i + 2]].position;
            a += 0.5f * ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        }
        return a;
    }
};

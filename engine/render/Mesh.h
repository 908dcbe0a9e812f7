#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// A triangle mesh in its own space, with optional blend shapes (per-vertex offsets mixed
// in by weight, 0 to 100 like the usual skinned-mesh convention).
class Mesh {
public:
    struct BlendShape {
        std::string name;
        std::vector<glm::vec3> deltaVertices;   // same count as vertices
        std::vector<glm::vec3> deltaNormals;    // empty or same count
    };

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;      // optional vertex colours, multiplied with the material
    std::vector<uint32_t> indices;      // triangles
    std::vector<BlendShape> blendShapes;

    int BlendShapeIndex(const std::string& shapeName) const;   // -1 when absent
    // Empties the geometry (keeping the buffers' capacity), for meshes rebuilt every frame.
    void Clear();
    void RecalculateNormals();
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

    // Vertices with the given blend weights (0..100 each) applied.
    void Blend(const std::vector<float>& weights, std::vector<glm::vec3>& outVertices,
               std::vector<glm::vec3>& outNormals) const;

private:
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

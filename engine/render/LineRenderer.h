#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneDrawables.h"

// A polyline in 3D drawn as a ribbon that faces the camera. Points are world positions,
// or local to the object when useWorldSpace is false. Width and colour run from the
// start to the end along the line's length.
class LineRenderer : public Component {
public:
    bool useWorldSpace = true;
    bool loop = false;               // joins the last point back to the first
    float startWidth = 0.05f;        // world units
    float endWidth = 0.05f;
    float widthMultiplier = 1;
    Color startColor = Colors::White;
    Color endColor = Colors::White;
    MaterialPtr material;            // optional; lines draw unlit with vertex colours

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin), or cuts the tail.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);   // ignored out of range
    glm::vec3 GetPosition(int index) const;                    // origin out of range
    void SetPositions(std::vector<glm::vec3> positions);
    void AddPosition(const glm::vec3& position);
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void SetColor(Color c) { startColor = endColor = c; }
    void SetWidth(float w) { startWidth = endWidth = w; }

    std::vector<glm::vec3> WorldPositions() const;
    // The camera-facing ribbon in world space, front faces towards `viewPosition`,
    // with vertex colours; empty for fewer than two points. Rebuilt by the renderer each frame.
    void BuildMesh(const glm::vec3& viewPosition, Mesh& out) const;
    // Bumped on every change of the points.
    uint64_t version() const { return version_; }

private:
    std::vector<glm::vec3> positions_;
    uint64_t version_ = 1;
    SceneDrawable drawable_{this, SceneDrawables::Kind::Line};
};

#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

// The triangles of a shared mesh, in the object's space (any scale, rotation or mirror).
// Hits report the triangle, its barycentric weights and the interpolated mesh uv.
class MeshCollider : public Collider {
public:
    MeshPtr sharedMesh;

    bool Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const override;
    Bounds WorldBounds(const glm::mat4& toWorld) const override;

private:
    // Mesh bounds, recomputed only when the mesh or its version changes.
    void RefreshBounds() const;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint64_t boundsVersion_ = 0;
    mutable Bounds localBounds_;
};

#pragma once
#include "engine/physics/Collider.h"

// A sphere at `center` (object space). It stays round under non-uniform scale: the radius
// grows with the largest scale axis, like the usual engine's sphere collider.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0, 0, 0};
    float radius = 0.5f;

    bool Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const override;
    Bounds WorldBounds(const glm::mat4& toWorld) const override;

    // World centre and radius for a given local-to-world matrix.
    glm::vec3 WorldCenter(const glm::mat4& toWorld) const;
    float WorldRadius(const glm::mat4& toWorld) const;
};

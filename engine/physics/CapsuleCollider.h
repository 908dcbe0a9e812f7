#pragma once
#include "engine/physics/Collider.h"

// A capsule at `center` along one object axis (`direction` 0 = x, 1 = y, 2 = z). `height`
// is the full length including the round ends. Like the usual engine's capsule, the length
// scales with that axis and the radius with the larger of the other two, so it stays round.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    bool Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const override;
    Bounds WorldBounds(const glm::mat4& toWorld) const override;

    // World end points of the core segment and the world radius.
    void WorldSegment(const glm::mat4& toWorld, glm::vec3& a, glm::vec3& b, float& worldRadius) const;
};

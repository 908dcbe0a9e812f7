#pragma once
#include "engine/physics/Collider.h"

// A box in the object's space: `center` and full `size`, scaled and turned with the object.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};

    bool Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const override;
    Bounds WorldBounds(const glm::mat4& toWorld) const override;
};

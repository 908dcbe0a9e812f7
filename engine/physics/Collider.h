#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

// Base of the shapes that ray casts hit. The layer is the object's `layer` field (0..31).
// Shapes follow the object's world transform. A ray that starts inside a solid shape (box,
// sphere, capsule) does not hit it; mesh colliders are hit on their front faces only
// (unless Physics::queriesHitBackfaces).
class Collider : public Component {
public:
    bool isTrigger = false;

    int layer() const;
    // The nearest hit of this one collider within maxDistance (ignores layers; false when
    // the collider is disabled or inactive).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // World-space box around the shape.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // --- for Physics ---
    // Exact test against this shape, given its local-to-world matrix; fills point, normal,
    // distance and the mesh fields. Ray direction is unit length.
    virtual bool Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const = 0;
    virtual Bounds WorldBounds(const glm::mat4& toWorld) const = 0;
    template <class Fn>
    static void ForEachEnabled(Fn&& fn);

protected:
    // Solves a world ray in the shape's own space: the same parameter t names the same point
    // in both, so t is the world distance. False when the matrix is singular (zero scale).
    static bool ToLocal(const Ray& ray, const glm::mat4& toWorld, glm::vec3& localOrigin, glm::vec3& localDir,
                        glm::mat3& normalToWorld);
};

namespace physics_detail {
ComponentRegistry<Collider>& Colliders();
}

template <class Fn>
void Collider::ForEachEnabled(Fn&& fn) {
    physics_detail::Colliders().ForEach(fn);
}

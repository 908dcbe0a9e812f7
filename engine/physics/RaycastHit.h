#pragma once
#include <glm/glm.hpp>

#include "engine/Ref.h"

class Collider;
class Object;
class Transform;

// What a ray cast struck. `collider` is a checked handle, so a kept hit never dangles.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0, 0, 0};      // world
    glm::vec3 normal{0, 0, 0};     // world, unit, on the side the ray came from
    glm::vec2 textureCoord{0, 0};  // mesh uv at the hit (MeshCollider with uvs); zero otherwise
    glm::vec3 barycentricCoordinate{0, 0, 0};  // weights of the hit triangle's corners (MeshCollider)
    int triangleIndex = -1;        // MeshCollider only
    float distance = 0;            // from the ray's origin, world units

    // The struck collider's object and transform; null when nothing was hit.
    Object* gameObject() const;
    Transform* transform() const;
};

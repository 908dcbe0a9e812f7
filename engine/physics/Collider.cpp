/*
 * Keeps the registry of enabled colliders that Physics walks, and holds what the shapes share: the
 * one-collider ray cast, and the change into local space on which the box and mesh tests rely.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/Object.h"

namespace physics_detail {
ComponentRegistry<Collider>& Colliders() {
    static ComponentRegistry<Collider> registry;
    return registry;
}
}  // namespace physics_detail

Object* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Object* o = gameObject();
    return o ? &o->transform : nullptr;
}

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

void Collider::OnEnable() { physics_detail::Colliders().Add(this); }
void Collider::OnDisable() { physics_detail::Colliders().Remove(this); }
Collider::~Collider() { physics_detail::Colliders().Remove(this); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison also turns away a NaN distance.
    if (!IsActiveAndEnabled() || glm::dot(ray.direction, ray.direction) < 0.5f || !(maxDistance >= 0)) return false;
    // Filled aside so that the caller's hit stays untouched on a miss.
    RaycastHit h;
    if (!Intersect(ray, transform().LocalToWorld(), maxDistance, h)) return false;
    h.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit = h;
    return true;
}

Bounds Collider::bounds() const { return WorldBounds(transform().LocalToWorld()); }

bool Collider::ToLocal(const Ray& ray, const glm::mat4& toWorld, glm::vec3& localOrigin, glm::vec3& localDir,
                       glm::mat3& normalToWorld) {
    glm::mat3 m(toWorld);
    float det = glm::determinant(m);
    if (!(std::abs(det) > 1e-18f)) return false;
    glm::mat3 inv = glm::inverse(m);
    localOrigin = inv * (ray.origin - glm::vec3(toWorld[3]));
    // Must stay unnormalised: at scale 2 a unit direction becomes 0.5 long, so t = 4 covers 2
    // local units, which are 4 in the world.
    localDir = inv * ray.direction;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale, but not
    // unit length.
    normalToWorld = glm::transpose(inv);
    return true;
}

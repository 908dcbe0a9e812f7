/*
 * Converts the object-space sphere to a world centre and radius, then leaves the ray test to
 * ShapeMath. Bounds come from the same two values, so they enclose exactly the sphere that rays
 * hit.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeMath.h"

glm::vec3 SphereCollider::WorldCenter(const glm::mat4& toWorld) const {
    return glm::vec3(toWorld * glm::vec4(center, 1));
}

float SphereCollider::WorldRadius(const glm::mat4& toWorld) const {
    // The first three columns hold the scaled axes. Scales of 1, 2 and 3 turn radius 0.5 into 1.5.
    float s = std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                        glm::length(glm::vec3(toWorld[2]))});
    return std::abs(radius) * s;
}

bool SphereCollider::Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const {
    glm::vec3 c = WorldCenter(toWorld);
    float r = WorldRadius(toWorld);
    float t;
    if (!ShapeMath::RaySphere(ray.origin, ray.direction, c, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // A zero radius gives no outward direction, so the normal points back along the ray.
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return true;
}

Bounds SphereCollider::WorldBounds(const glm::mat4& toWorld) const {
    glm::vec3 c = WorldCenter(toWorld);
    float r = WorldRadius(toWorld);
    return {c - glm::vec3(r), c + glm::vec3(r)};
}

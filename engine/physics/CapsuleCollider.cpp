/*
 * Reduces the capsule to a world-space core segment and radius, which both the ray test and the
 * bounds then use, so the two agree on one shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/ShapeMath.h"

void CapsuleCollider::WorldSegment(const glm::mat4& toWorld, glm::vec3& a, glm::vec3& b, float& worldRadius) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Log::WarnOnce("capsule-direction", "CapsuleCollider: direction must be 0, 1 or 2; using 1 (y)");
        axis = 1;
    }
    glm::vec3 c = glm::vec3(toWorld * glm::vec4(center, 1));
    glm::vec3 along = glm::vec3(toWorld[axis]);
    float axisScale = glm::length(along);
    float sideScale = std::max(glm::length(glm::vec3(toWorld[(axis + 1) % 3])),
                               glm::length(glm::vec3(toWorld[(axis + 2) % 3])));
    worldRadius = std::abs(radius) * sideScale;
    // The round end takes one radius from the half length: height 2 and radius 0.5 at scale 1
    // leave 0.5 either side of the centre. A capsule shorter than its diameter clamps to 0 and
    // becomes a sphere.
    float half = std::max(std::abs(height) * axisScale * 0.5f - worldRadius, 0.0f);
    glm::vec3 unit = axisScale > 0 ? along / axisScale : glm::vec3(0);
    a = c - unit * half;
    b = c + unit * half;
}

bool CapsuleCollider::Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(toWorld, a, b, r);
    float t;
    if (!ShapeMath::RayCapsule(ray.origin, ray.direction, a, b, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    glm::vec3 n = hit.point - ShapeMath::ClosestOnSegment(hit.point, a, b);
    float len = glm::length(n);
    // A hit on the core itself, as with radius 0, has no outward direction, so the normal faces
    // back along the ray.
    hit.normal = len > 0 ? n / len : -ray.direction;
    return true;
}

Bounds CapsuleCollider::WorldBounds(const glm::mat4& toWorld) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(toWorld, a, b, r);
    return {glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
}

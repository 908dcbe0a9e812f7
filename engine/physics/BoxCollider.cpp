/*
 * Tests a ray against a box in the object's own space, where the box is axis-aligned, then carries
 * the entry face's normal back to world space. Distances need no conversion, because ToLocal keeps
 * the ray parameter.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

bool BoxCollider::Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const {
    glm::vec3 o, d;
    glm::mat3 normalToWorld;
    if (!ToLocal(ray, toWorld, o, d, normalToWorld)) return false;
    glm::vec3 half = glm::abs(size) * 0.5f;
    glm::vec3 lo = center - half, hi = center + half;
    // Starting from -INFINITY lets an origin inside show up as a negative entry: from the centre
    // of a unit box along +z, tNear ends at -0.5.
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;   // parallel and outside the slab
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1, axis = i;
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    // Starting inside (or a ray with no entry face) is no hit.
    if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    glm::vec3 n(0);
    // The ray enters through the face turned towards it, so the normal opposes the direction on
    // that axis.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    hit.normal = glm::normalize(normalToWorld * n);
    return true;
}

Bounds BoxCollider::WorldBounds(const glm::mat4& toWorld) const {
    glm::vec3 half = glm::abs(size) * 0.5f;
    Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs: i = 5 gives +x, -y, +z.
        glm::vec3 corner = center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        b.Encapsulate(glm::vec3(toWorld * glm::vec4(corner, 1)));
    }
    return b;
}

/*
 * Clips the ray against the box's three pairs of planes, narrowing one interval of ray parameters,
 * and reports a miss as soon as that interval is empty.
 */
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <cmath>

bool Bounds::IntersectRay(const Ray& ray, float maxDistance, float* entry) const {
    float tNear = 0, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A parallel ray can only hit from between the two planes.
        if (std::abs(d) < 1e-12f) {
            if (o < min[i] || o > max[i]) return false;
            continue;
        }
        float t1 = (min[i] - o) / d, t2 = (max[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (entry) *entry = tNear;
    return true;
}

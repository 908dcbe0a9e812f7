/*
 * Finds where a ray first enters a sphere or capsule by solving quadratics in closed form. The
 * capsule test reuses the sphere test for its two ends and the segment projection for its inside
 * check. The output distance is written only when a test returns true.
 */
#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

bool ShapeMath::RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
                          float& t) {
    glm::vec3 oc = origin - center;
    float c = glm::dot(oc, oc) - radius * radius;
    if (c < 0) return false;   // inside
    float b = glm::dot(oc, dir);
    if (b > 0) return false;   // outside and heading away
    float disc = b * b - c;
    if (disc < 0) return false;
    // With c >= 0 and b <= 0 the near root cannot be negative except by rounding, which the clamp
    // removes. From 5 units before a sphere of radius 2, c = 21, b = -5 and disc = 4, so t = 3.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

glm::vec3 ShapeMath::ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment this short would make the division below blow up, so it counts as the point a.
    if (len2 < 1e-20f) return a;
    float s = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * s;
}

bool ShapeMath::RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                           float radius, float& t) {
    glm::vec3 q = ClosestOnSegment(origin, a, b);
    if (glm::dot(origin - q, origin - q) < radius * radius) return false;   // inside
    // The first entry into a union of convex pieces is the earliest entry into any piece:
    // the two end spheres and the open cylinder between them.
    bool found = false;
    float best = INFINITY, tt;
    if (RaySphere(origin, dir, a, radius, tt)) best = tt, found = true;
    if (RaySphere(origin, dir, b, radius, tt) && tt < best) best = tt, found = true;
    glm::vec3 ba = b - a, oa = origin - a;
    float baba = glm::dot(ba, ba);
    if (baba > 1e-20f) {
        float bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa);
        float qa = baba - bard * bard;                 // zero when the ray runs along the axis
        if (qa > 1e-9f * baba) {
            // The quadratic is multiplied through by baba, which avoids normalising the axis.
            float qb = baba * glm::dot(dir, oa) - baoa * bard;
            float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
            float h = qb * qb - qa * qc;
            if (h >= 0) {
                tt = (-qb - std::sqrt(h)) / qa;
                // y is the hit's position along the axis times baba, so 0 < y < baba keeps hits
                // between the ends.
                float y = baoa + tt * bard;
                if (tt >= 0 && y > 0 && y < baba && tt < best) best = tt, found = true;
            }
        }
    }
    if (found) t = best;
    return found;
}

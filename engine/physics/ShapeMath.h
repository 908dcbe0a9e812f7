#pragma once
#include <glm/glm.hpp>

// Ray tests shared by the round shapes. `dir` is unit length; t is the entry distance.
// A ray starting inside the shape reports no entry.
class ShapeMath {
public:
    static bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
                          float& t);
    // Capsule = segment a..b swept by radius.
    static bool RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                           float radius, float& t);
    static glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
};

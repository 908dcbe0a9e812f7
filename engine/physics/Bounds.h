#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Ray.h"

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0, 0, 0};
    glm::vec3 max{0, 0, 0};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // True when the ray meets the box within maxDistance; `entry` is 0 when it starts inside.
    bool IntersectRay(const Ray& ray, float maxDistance, float* entry = nullptr) const;
};

#pragma once
#include <glm/glm.hpp>

// A half-line in world space; the direction is kept unit length (zero stays zero).
struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
        float len = glm::length(d);
        direction = len > 0 ? d / len : glm::vec3(0);
    }
    // The point `distance` units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

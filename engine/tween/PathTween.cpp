/*
 * Moves a vec3 along a list of offsets from a base value, and builds such lists for shakes and
 * punches. Startup reads the base through the getter; Render then blends between neighbouring
 * offsets and writes the sum through the setter. Both builders put a zero offset at each end,
 * which is what brings the value back to its start.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"

PathTween::PathTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                     std::vector<glm::vec3> points, double seconds)
    : TweenNode(seconds), getter(std::move(get)), setter(std::move(set)), offsets(std::move(points)) {
    // Render needs at least one segment: with a single point, size() - 2 would wrap around. Two
    // zeros hold the value at its base.
    if (offsets.size() < 2) offsets = {glm::vec3(0), glm::vec3(0)};
}

void PathTween::Release() {
    getter = nullptr;
    setter = nullptr;
    TweenNode::Release();
}

bool PathTween::Startup() {
    // Tested before the getter runs, because the getter may capture a target that is gone.
    if (!LinksAlive()) return false;
    base = getter ? getter() : glm::vec3(0);
    return true;
}

void PathTween::Render(double pos, int loopIndex, bool) {
    if (!setter) return;
    // Keeps the index inside the list when an ease overshoots; a negative f could not be cast to
    // size_t.
    float u = std::clamp(Progress(pos, loopIndex), 0.0f, 1.0f);
    if (u >= 1) {
        setter(base + offsets.back());   // exactly back where it began
        return;
    }
    // With 5 offsets and u = 0.6, f is 2.4: segment 2, 40% of the way to offset 3.
    float f = u * static_cast<float>(offsets.size() - 1);
    // Rounding can lift f to the last index when u is just below 1, so i is capped to keep i + 1
    // valid.
    size_t i = std::min(static_cast<size_t>(f), offsets.size() - 2);
    float k = f - static_cast<float>(i);
    setter(base + (offsets[i] + (offsets[i + 1] - offsets[i]) * k));
}

namespace {
// Draws points in a cube and keeps those inside the unit sphere, so that directions do not favour
// the corners. Very short vectors are refused before the division; after 16 misses the x axis is
// used.
glm::vec3 RandomUnit() {
    for (int tries = 0; tries < 16; ++tries) {
        glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        float len = glm::length(v);
        if (len > 0.05f && len <= 1.0f) return v / len;
    }
    return {1, 0, 0};
}

int PointCount(float seconds, int vibrato) {
    // 0.5 seconds at vibrato 10 gives 5 points; short or zero input still gives 2.
    return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, seconds))));
}
}  // namespace

std::vector<glm::vec3> PathTween::ShakeOffsets(float seconds, glm::vec3 strength, int vibrato, float randomness,
                                               bool fadeOut) {
    int n = PointCount(seconds, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<glm::vec3> out;
    out.reserve(n + 2);
    out.emplace_back(0);
    glm::vec3 dir = RandomUnit();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // Swing to the other side, spread by the randomness around a random axis.
            glm::vec3 axis = glm::cross(dir, RandomUnit());
            float angle = glm::radians(Random::Range(-randomness, randomness));
            dir = -dir;
            // If the two directions are almost parallel the cross product is too short to
            // normalise, and the swing stays a plain reversal.
            if (glm::length(axis) > 1e-4f) dir = glm::angleAxis(angle, glm::normalize(axis)) * dir;
        }
        // With n = 4 the factors are 1, 0.75, 0.5 and 0.25, before the closing zero.
        float k = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        out.push_back(dir * strength * k);
    }
    out.emplace_back(0);
    return out;
}

std::vector<glm::vec3> PathTween::PunchOffsets(float seconds, glm::vec3 punch, int vibrato, float elasticity) {
    int n = PointCount(seconds, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> out;
    out.reserve(n + 2);
    out.emplace_back(0);
    for (int i = 0; i < n; ++i) {
        float k = static_cast<float>(n - i) / static_cast<float>(n);
        // Even points go out and odd ones back. With n = 4 and elasticity 0.5 the factors are 1,
        // -0.375, 0.5 and -0.125.
        out.push_back(punch * k * (i % 2 == 0 ? 1.0f : -elasticity));
    }
    out.emplace_back(0);
    return out;
}

#pragma once
#include <limits>
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

// Whether a query hits trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Ray casts against the enabled colliders on active objects of the running engine.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Every layer but "Ignore Raycast": what a cast without a mask hits.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    static inline bool queriesHitTriggers = true;
    static inline bool queriesHitBackfaces = false;

    // The nearest hit within maxDistance on the layers of layerMask; `hit` is left alone on a miss.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider's nearest hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

/*
 * Answers ray casts by testing the enabled colliders one by one. ForCandidates applies the filters
 * shared by the queries (usable ray, active object, trigger setting, layer mask) and hands each
 * remaining collider to a callback, which does the exact test. Raycast keeps the nearest hit;
 * RaycastAll collects one per collider and sorts them.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

namespace {
// Walks the colliders a query may hit and calls fn(collider, maxDistance) -> hit found.
template <class Fn>
void ForCandidates(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers, Fn&& fn) {
    if (glm::dot(ray.direction, ray.direction) < 0.5f) {
        Log::WarnOnce("raycast-zero-direction", "Physics.Raycast: the ray has no direction; nothing is hit");
        return;
    }
    if (!(maxDistance >= 0)) return;   // negative or NaN
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    Collider::ForEachEnabled([&](Collider* c) {
        Object* o = c->gameObject();
        if (!o || !o->activeInHierarchy() || o->destroyRequested() || !c->enabled()) return;
        if (c->isTrigger && !hitTriggers) return;
        int layer = o->layer;
        // Checked before the shift below, which is undefined for a negative or too large count.
        if (layer < 0 || layer > 31) {
            Log::WarnOnce("collider-layer-range", "Physics: object '" + o->Path() + "' has layer " +
                                                      std::to_string(layer) + " outside 0..31; casts skip it");
            return;
        }
        // A mask of 5 has bits 0 and 2, so layer 2 passes and layer 1 is skipped.
        if ((layerMask & (1 << layer)) == 0) return;
        fn(c);
    });
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit best;
    bool found = false;
    float limit = maxDistance;
    ForCandidates(ray, maxDistance, layerMask, triggers, [&](Collider* c) {
        RaycastHit h;
        // limit shrinks to the best distance so far, so later shapes can reject farther hits
        // themselves.
        if (!c->Intersect(ray, c->transform().LocalToWorld(), limit, h)) return;
        if (found && h.distance >= best.distance) return;   // the earlier collider keeps a tie
        h.collider = Ref<Collider>(c);
        best = h;
        limit = h.distance;
        found = true;
    });
    // On a miss the caller's hit keeps its old contents.
    if (found) hit = best;
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    ForCandidates(ray, maxDistance, layerMask, triggers, [&](Collider* c) {
        RaycastHit h;
        // The full maxDistance is passed each time, since a nearer hit must not hide farther ones.
        // A mesh still adds only its nearest triangle.
        if (!c->Intersect(ray, c->transform().LocalToWorld(), maxDistance, h)) return;
        h.collider = Ref<Collider>(c);
        hits.push_back(h);
    });
    // Stable, so that hits at equal distance stay in the order the colliders were visited.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

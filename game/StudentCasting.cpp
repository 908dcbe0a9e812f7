/*
 * Seats students in two steps: PickLooks draws one pool index per slot, then Cast instantiates
 * that look at the matching anchor and hands back the models by slot. The shorter Cast only
 * supplies the driver's pool.
 */
#include "game/StudentCasting.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "game/GameManager.h"
#include "game/StudentModel.h"

std::vector<int> StudentCasting::PickLooks(int poolSize, int slots) {
    std::vector<int> picks;
    if (slots <= 0) return picks;
    if (poolSize <= 0) {
        Log::Error("StudentCasting: the student pool is empty; no students are seated");
        return picks;
    }
    if (poolSize < slots)
        Log::Warning("StudentCasting: " + std::to_string(slots) + " student slots but only " +
                     std::to_string(poolSize) + " looks in the pool; some looks are used twice");
    std::vector<bool> used(poolSize, false);
    int usedCount = 0;
    // With 3 looks and 5 slots, the first three picks are all different; then the marks are
    // cleared and the last two differ from each other but repeat looks from the first round.
    for (int s = 0; s < slots; ++s) {
        if (usedCount == poolSize) {   // every look taken: start a new round
            used.assign(poolSize, false);
            usedCount = 0;
        }
        int pick;
        // The redraw can end because the check above guarantees at least one unused look.
        do pick = Random::Range(0, poolSize);
        while (used[pick]);
        used[pick] = true;
        ++usedCount;
        picks.push_back(pick);
    }
    return picks;
}

std::vector<StudentModel*> StudentCasting::Cast(const std::vector<Template>& pool, const std::vector<Object*>& anchors,
                                                const std::shared_ptr<AnimatorController>& controller) {
    std::vector<StudentModel*> models;
    std::vector<int> picks = PickLooks(static_cast<int>(pool.size()), static_cast<int>(anchors.size()));
    // There are either as many picks as anchors or none at all, so the same index is valid for
    // both.
    for (size_t i = 0; i < picks.size(); ++i) {
        Object* anchor = anchors[i];
        if (!anchor) {
            // A missing anchor still takes up an entry, so a model's index stays equal to its slot
            // number.
            models.push_back(nullptr);
            continue;
        }
        Object* o = Instantiate(pool[picks[i]], anchor->transform.Position(), anchor->transform.Rotation(), anchor);
        StudentModel* m = o ? o->GetComponent<StudentModel>() : nullptr;
        if (m && controller)
            if (Animator* a = m->animator.get()) a->SetRuntimeAnimatorController(controller);
        models.push_back(m);
    }
    return models;
}

std::vector<StudentModel*> StudentCasting::Cast(const std::vector<Object*>& anchors,
                                                const std::shared_ptr<AnimatorController>& controller) {
    GameManager* gm = GameManager::Instance.get();
    static const std::vector<Template> none;
    // With no driver the pool is empty, so any anchors lead to the logged error and an empty
    // result.
    return Cast(gm ? gm->studentModelPrefabs : none, anchors, controller);
}

#pragma once
#include <memory>
#include <vector>

#include "engine/Template.h"

class AnimatorController;
class Object;
class StudentModel;

// How every task seats its students: for each slot in order, a uniformly random look from
// the driver's pool, drawn again while it is already taken in this level. A pool smaller
// than the slots reuses looks (a new round of draws starts once every look is taken)
// instead of drawing for ever, and says so in the log.
class StudentCasting {
public:
    // Pool indices for `slots` slots from a pool of `poolSize` looks; empty when the pool is.
    static std::vector<int> PickLooks(int poolSize, int slots);

    // Instantiates a look at each anchor (its position and rotation, as its child) and gives
    // its animator `controller` (when set). Returns the models in slot order; a look
    // without a StudentModel gives a null entry.
    static std::vector<StudentModel*> Cast(const std::vector<Template>& pool, const std::vector<Object*>& anchors,
                                           const std::shared_ptr<AnimatorController>& controller);
    // The same from the driver's pool (GameManager::studentModelPrefabs).
    static std::vector<StudentModel*> Cast(const std::vector<Object*>& anchors,
                                           const std::shared_ptr<AnimatorController>& controller);
};

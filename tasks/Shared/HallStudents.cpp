/*
 * Restarts each tween on dotanim that carries the given id; without a match nothing happens.
 */
#include "tasks/Shared/HallStudents.h"

#include "engine/Object.h"
#include "engine/tween/TweenAnimation.h"

void HallStudents::PlayMove(const std::string& id) {
    Object* o = dotanim.get();
    if (!o) return;
    for (TweenAnimation* a : o->GetComponents<TweenAnimation>())
        if (a->id == id) a->Restart();
}

/*
 * Replaces the single bar of FireExtinguisher with one bar per fighter. The inherited Update still
 * drives it, reaching ShootAction through Shoot and calling Depletion on idle frames.
 */
#include "tasks/Shared/MultiAimFireExtinguisher.h"

#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "game/StudentModel.h"
#include "tasks/Shared/FightingStudent.h"

void MultiAimFireExtinguisher::ShootAction(const RaycastHit& hit) {
    Object* o = hit.gameObject();
    FightingStudent* student = o ? o->GetComponentInParent<FightingStudent>() : nullptr;
    if (student)
        if (StudentModel* m = student->model.get())
            if (Animator* a = m->animator.get()) a->SetBool("Spray", true);
    LaunchBall(hit, student ? o : sprayparent.get());
    if (!student) {
        // A miss drains the whole list; a hit fills one bar and leaves the others as they are.
        Depletion();
        return;
    }
    Ref<MultiAimFireExtinguisher> self(this);
    student->FillbarIncrease(fillRate, [self] {
        if (MultiAimFireExtinguisher* t = self.get(); t && !t->onSprayComplete.Empty()) t->onSprayComplete.Invoke();
    });
}

void MultiAimFireExtinguisher::Depletion() {
    for (const Ref<FightingStudent>& s : students)
        if (FightingStudent* f = s.get()) f->FillbarDeplete(emptyRate);
}

/*
 * Shows the sheet in the model's hand, triggers the gesture, and hides the sheet again after
 * kGiveSeconds.
 */
#include "tasks/MarkTheBox/MarkTheBoxStudent.h"

#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "game/StudentModel.h"

void MarkTheBoxStudent::GivePaper() {
    StudentModel* m = model.get();
    if (!m) return;
    if (Object* paper = m->paperInHand.get()) paper->SetActive(true);
    if (Animator* a = m->animator.get()) a->SetTrigger("Give");
    // Looked up again later, as the model may be gone by then.
    Ref<StudentModel> who(m);
    After(
        kGiveSeconds,
        [who] {
            if (StudentModel* s = who.get())
                if (Object* paper = s->paperInHand.get()) paper->SetActive(false);
        },
        true);
}

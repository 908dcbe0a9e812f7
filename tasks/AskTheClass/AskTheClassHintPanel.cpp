/*
 * Shows the player whether the picked student's answer is right and pulses the matching button
 * until the panel closes or an answer is marked.
 */
#include "tasks/AskTheClass/AskTheClassHintPanel.h"

#include "engine/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/AdsManager.h"
#include "tasks/AskTheClass/AskTheClassLevel.h"
#include "tasks/AskTheClass/AskTheClassStudent.h"

void AskTheClassHintPanel::OnEnable() {
    AskTheClassLevel* l = level.get();
    AskTheClassStudent* st = l ? l->currentPickedStudent.get() : nullptr;
    // With no level or no picked student, the hint falls back to the wrong line and button.
    bool correct = st && st->answer.isCorrect;
    if (Text* t = hintText.get()) t->text = correct ? rightLine : wrongLine;
    // Clears any earlier pulse first, since the pulse loops without end and the other button may
    // now be due.
    StopPulses();
    if (Button* b = (correct ? rightButton : wrongButton).get())
        Tweens::Scale(b->gameObject()->transform, 1.12f, 0.35f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
}

void AskTheClassHintPanel::OnDisable() { StopPulses(); }

void AskTheClassHintPanel::StopPulses() {
    for (const Ref<Button>& b : {rightButton, wrongButton})
        if (Button* btn = b.get()) {
            Tweens::Kill(TweenLink(btn->gameObject()));
            // A killed tween can stop mid-swing, say at 1.07, so the scale is put back to 1.
            btn->gameObject()->transform.localScale = glm::vec3(1);
        }
}

void AskTheClassHintPanel::MarkButton(bool mark) {
    // When either guard refuses the click, the panel stays open.
    if (!AdsManager::interactable) return;
    AskTheClassLevel* l = level.get();
    if (!l || !l->canGiveAnswer) return;
    l->MarkingAnswer(mark);
    gameObject()->SetActive(false);
}

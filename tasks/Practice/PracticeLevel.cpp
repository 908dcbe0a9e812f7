/*
 * Counts taps on a set of targets and ends the level when all are hit or, if graded, when Done is
 * pressed. StartLevel resets the state, TargetButton and DoneButton both lead to Finish, and the
 * finished_ flag makes later presses do nothing until the next StartLevel.
 */
#include "tasks/Practice/PracticeLevel.h"

#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/AdsManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"

void PracticeLevel::StartLevel() {
    Level::StartLevel();
    // hit_ gets its size here, so targets must be filled before StartLevel; TargetButton checks an
    // index against targets alone.
    hit_.assign(targets.size(), false);
    hits_ = 0;
    finished_ = false;
    for (auto& t : targets)
        if (Object* o = t.get()) o->SetActive(true);
    if (Object* d = doneButton.get()) d->SetActive(graded);
    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
}

void PracticeLevel::TargetButton(int index) {
    if (!AdsManager::interactable || finished_) return;
    if (index < 0 || index >= static_cast<int>(targets.size()) || hit_[index]) return;
    SoundManager::PlayButtonClick();
    hit_[index] = true;
    ++hits_;
    correctChoices = hits_;
    if (Object* o = targets[index].get()) o->SetActive(false);
    // The first of three hits takes the fill to 0.33.
    if (Image* f = schoolBellFiller.get(); f && !targets.empty())
        UiTweens::DOFillAmount(f, static_cast<float>(hits_) / static_cast<float>(targets.size()), 0.2f);
    if (hits_ == static_cast<int>(targets.size())) Finish();
}

void PracticeLevel::DoneButton() {
    if (!AdsManager::interactable || finished_ || !graded) return;
    SoundManager::PlayButtonClick();
    Finish();
}

void PracticeLevel::Finish() {
    finished_ = true;
    if (Object* d = doneButton.get()) d->SetActive(false);
    if (Object* h = hint.get()) h->SetActive(false);
    for (auto& t : targets)
        if (Object* o = t.get()) o->SetActive(false);
    if (graded) {
        int n = static_cast<int>(targets.size());
        CompleteGraded({n, n, "Excellent", " targets hit.", nullptr});
        return;
    }
    RingBell();
    Tween::DelayedCall(
        kUngradedMoveOnDelay,
        [] {
            // The manager is looked up when the delay ends, as it may be gone by then.
            if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
        },
        true, TweenLink(this));
}

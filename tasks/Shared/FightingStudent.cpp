/*
 * Fills and drains one fighter's bar by frame time, keeping the value in fill_ and copying it to
 * the image, until completion locks it.
 */
#include "tasks/Shared/FightingStudent.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

void FightingStudent::FillbarIncrease(float rate, const std::function<void()>& onComplete) {
    if (fill_ >= 1 || isComplete) return;
    fill_ += Time::deltaTime * rate;
    if (Image* f = filler.get()) f->SetFillAmount(fill_);
    if (fill_ >= 1) {
        // Set before the callback, so a call made from inside it returns at once.
        isComplete = true;
        if (Image* c = fillbarCheckmark.get()) c->gameObject()->SetActive(true);
        if (onComplete) onComplete();
    }
}

void FightingStudent::FillbarDeplete(float rate) {
    if (fill_ <= 0 || isComplete) return;
    fill_ -= Time::deltaTime * rate;
    if (fill_ < 0) fill_ = 0;
    if (Image* f = filler.get()) f->SetFillAmount(fill_);
}

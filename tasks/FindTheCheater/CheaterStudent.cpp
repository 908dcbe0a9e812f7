/*
 * Runs a student's cheating episodes from the lean to one of two ends. StartCheating starts three
 * timers side by side: the wait until the student can be caught, the lean, and the episode's
 * clock. GettingCaught and ContinueCheeting stop and restart only that clock; if it runs out, the
 * student sits back and the level is told. GotCaught instead kills the clock and the lean and
 * plays the walk out, after which caught_ bars new episodes.
 */
#include "tasks/FindTheCheater/CheaterStudent.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tweens.h"
#include "game/StudentModel.h"
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"

namespace {
Animator* AnimatorOf(const Ref<StudentModel>& m) { return m ? m->animator.get() : nullptr; }
}  // namespace

void CheaterStudent::StartWriting() {
    StudentModel* m = model.get();
    if (!m) return;
    if (Object* pen = m->pen.get()) pen->SetActive(true);
    // The upper bound is excluded, so this draws 1, 2 or 3.
    if (Animator* a = m->animator.get()) a->SetFloat("WritingIdle", static_cast<float>(Random::Range(1, 4)));
}

int CheaterStudent::DrawLean() const {
    if (Left && Right) return Random::Range(0, 2) == 0 ? -1 : 1;
    if (Right) return 1;
    return -1;
}

void CheaterStudent::SetDetectLayer(const std::string& name) {
    Object* o = detectCollider.get();
    if (!o) return;
    // Names the layer if nothing has yet, so a fresh layer table still works.
    int layer = name == "Default" ? 0 : LayerMask::AddLayer(name);
    if (layer >= 0) o->layer = layer;
}

void CheaterStudent::StartCheating(float duration) {
    if (caught_) return;
    Ref<CheaterStudent> self(this);
    // The delayed call below compares this number with the current one, so a timer left from an
    // earlier episode cannot make a later one catchable too soon.
    const int episode = ++episode_;
    After(kCatchableAfter, [this, episode] {
        // Not for an episode that is already over (one shorter than the wait).
        if (caught_ || episode != episode_ || !cheatingDurationTween.IsActive()) return;
        isCheating = true;
        SetDetectLayer(cheatingLayer);
    }, true);

    const int c = DrawLean();
    lean_ = c;
    if (Animator* a = AnimatorOf(model)) a->SetInteger("Cheat", c);

    Transform& t = gameObject()->transform;
    const glm::vec3 side = t.Right() * kLeanDistance * static_cast<float>(c);
    // Stored once only: a new episode may begin while the student is still sliding back, and
    // reading the place then would shift the seat a little each time.
    if (!restKnown_) restPos_ = t.localPosition, restKnown_ = true;
    leanTween_.Kill();
    // The lean ends 1 s into the episode (0.5 delay + 0.5 move), well after the student can be
    // caught at 0.3 s.
    leanTween_ = Tweens::LocalMove(t, restPos_ + side, kLeanSeconds).SetDelay(kLeanDelay).SetUpdate(true);

    if (FindTheCheaterLevel* l = level.get())
        if (StudentModel* m = model.get()) m->SetExpression(l->PickFace(l->cheatingExpressions, Expression::TeethFace));

    cheatingDurationTween.Kill();
    cheatingDurationTween = Tween::DelayedCall(
        duration,
        [self] {
            CheaterStudent* s = self.get();
            if (!s || s->caught_) return;
            if (Animator* a = AnimatorOf(s->model)) a->SetInteger("Cheat", 0);
            // Back onto the seat, also from an episode that ended before the lean was done.
            s->leanTween_.Kill();
            s->leanTween_ = Tweens::LocalMove(s->gameObject()->transform, s->restPos_, kLeanSeconds).SetUpdate(true);
            if (FindTheCheaterLevel* l = s->level.get()) l->DoneCheatingUnCaught();
            // Cleared after the level is told, so DoneCheatingUnCaught runs with isCheating still
            // true.
            s->isCheating = false;
            s->SetDetectLayer("Default");
            // The face of the episode stays.
        },
        true, TweenLink(this));
}

bool CheaterStudent::ClockPaused() const {
    return cheatingDurationTween.IsActive() && !cheatingDurationTween.IsPlaying() && !cheatingDurationTween.IsComplete();
}

void CheaterStudent::GettingCaught() {
    if (cheatingDurationTween.IsPlaying()) cheatingDurationTween.Pause();
}

void CheaterStudent::ContinueCheeting() {
    if (ClockPaused()) cheatingDurationTween.Play();
}

void CheaterStudent::GotCaught() {
    // Ignores a catch before the 0.3 s mark, and a repeated call too, since the flag is cleared at
    // once.
    if (!isCheating) return;
    isCheating = false;
    caught_ = true;
    // The episode is over for good: its paused clock must never end it a second time.
    cheatingDurationTween.Kill();
    cheatingDurationTween = Tween();
    // A running lean would pull at the same transform as the walk.
    leanTween_.Kill();

    StudentModel* m = model.get();
    if (Animator* a = AnimatorOf(model)) {
        a->SetInteger("Cheat", 0);
        a->SetTrigger("Sad");
        a->SetBool("StandIdle", true);
    }
    if (m) m->SetExpression(Expression::Shocked);

    Transform& t = gameObject()->transform;
    // The seat's side picks the exit: x above 0 turns to +90 degrees and walks to +15, while 0 or
    // less goes to -90 and -15.
    const float s = t.localPosition.x > 0 ? 1.0f : -1.0f;
    Ref<CheaterStudent> self(this);
    auto face = [self](Expression e) {
        return [self, e] {
            if (CheaterStudent* st = self.get())
                if (StudentModel* sm = st->model.get()) sm->SetExpression(e);
        };
    };
    // Takes 1 + 0.5 + 1 = 2.5 s, then hides the student. The callbacks go through a Ref, so they
    // do nothing if the student is gone.
    Tweens::Sequence()
        .AppendInterval(kStandSeconds)
        .AppendCallback(face(Expression::Shocked))
        .Append(Tweens::Rotate(t, {0, s * 90, 0}, kTurnSeconds))
        .AppendCallback(face(Expression::Sad))
        .Append(Tweens::MoveX(t, s * kWalkOutX, kWalkSeconds).SetEase(Ease::Linear))
        .AppendCallback([self] {
            if (CheaterStudent* st = self.get()) st->gameObject()->SetActive(false);
        })
        .SetUpdate(true)
        .SetOwner(TweenLink(this));
}

/*
 * Runs a hold-to-spray tool whose bar fills on hits and drains otherwise. Update reads the
 * pointer: holding calls Shoot, which casts along the reticle and hands a hit to ShootAction,
 * while a frame without a press calls Depletion. ShootAction and Depletion are virtual, so a
 * subclass can keep other bars and still reuse LaunchBall. Balls leave the pool at launch and come
 * back when their shrinking tween completes. OnEnable captures the aim that OnDisable later puts
 * back.
 */
#include "tasks/Shared/FireExtinguisher.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/StudentModel.h"
#include "tasks/Shared/HallStudents.h"
#include "tasks/Shared/LevelKit.h"

namespace {
void ForAnimations(Object* o, const char* id, bool restart) {
    if (!o) return;
    for (TweenAnimation* a : o->GetComponents<TweenAnimation>())
        if (a->id == id) {
            if (restart) a->Restart();
            else a->Play();
        }
}
}  // namespace

float FireExtinguisher::Fill() const {
    const Image* f = filler.get();
    return f ? f->fillAmount() : 0;
}

void FireExtinguisher::OnEnable() {
    on_ = true;
    if (Object* b = fillerBar.get()) b->SetActive(true);
    if (Object* m = fireExtinguisher.get()) m->SetActive(true);
    ShowReticle(true);
    if (Image* f = filler.get()) f->SetFillAmount(0);
    CaptureAim();
    isDragging = false;
    pointer_.Reset();
}

void FireExtinguisher::OnDisable() {
    // Without a switch-on there is no freshly captured rotation, and the restore below would turn
    // the node to a stale or zero one.
    if (!on_) return;
    on_ = false;
    PauseSpraySound();
    if (Object* b = fillerBar.get()) b->SetActive(false);
    if (Object* m = fireExtinguisher.get()) m->SetActive(false);
    ShowReticle(false);
    if (Image* f = filler.get()) f->SetFillAmount(0);
    transform().SetLocalEulerAngles(initialRotation);
    once = false;
    isDragging = false;
    TweenAnimation::PauseAllById("Spray");
}

void FireExtinguisher::OnDestroy() {
    if (AudioSource* a = sprayLoopAudioSource.get()) a->Stop();
}

void FireExtinguisher::PauseSpraySound() {
    if (AudioSource* a = sprayLoopAudioSource.get(); a && a->isPlaying()) a->Pause();
}

void FireExtinguisher::EndDrag() {
    PauseSpraySound();
    isDragging = false;
    TweenAnimation::PauseAllById("Spray");
}

void FireExtinguisher::Update() {
    pointer_.Update();
    if (!TaskPointer::InputLive()) return;
    // A press that ended while input was frozen (an ad countdown) ends now: the view stops
    // following a pointer with no button down and the hiss stops.
    if (isDragging && !pointer_.Held() && !pointer_.Ended()) EndDrag();
    glm::vec2 p = pointer_.Position();
    if (pointer_.Down()) {
        // Starting from the press point makes this frame's drag zero, so the view does not jump
        // from where the last drag ended.
        lastMousePosition = p;
        isDragging = true;
        ForAnimations(fireExtinguisher.get(), "Spray", false);
        AudioSource* a = sprayLoopAudioSource.get();
        if (a && !a->isPlaying() && Settings::isSfx() && canPlaySpraySound) {
            a->loop = true;
            if (a->isPaused()) a->UnPause();
            else a->Play();
        }
    } else if (pointer_.Held()) {
        Shoot();
    } else if (pointer_.Ended()) {
        EndDrag();
    } else if (!Input::GetMouseButton(0)) {
        Depletion();
    }
    if (isDragging) {
        RotateCamera(p - lastMousePosition);
        lastMousePosition = p;
    }
}

void FireExtinguisher::Shoot() {
    ForAnimations(fireExtinguisher.get(), "Shoot", true);
    // A ray that meets nothing launches no ball and leaves the bar as it is.
    if (std::optional<RaycastHit> hit = CastAlongReticle(ViewCamera())) ShootAction(*hit);
}

void FireExtinguisher::ShootAction(const RaycastHit& hit) {
    Object* o = hit.gameObject();
    // A student other than the set target counts as a miss: the ball goes to sprayparent and the
    // bar drains.
    HallStudents* student = o && IsTarget(o) ? o->GetComponentInParent<HallStudents>() : nullptr;
    if (!once && student) {
        if (StudentModel* m = student->model.get())
            if (Animator* a = m->animator.get()) a->SetTrigger("Spray");
        once = true;
    }
    LaunchBall(hit, student ? o : sprayparent.get());
    if (!student) {
        Depletion();
        return;
    }
    Image* f = filler.get();
    if (!f) return;
    // At the default rate a 0.02 s frame adds 0.02, so about 50 such frames fill the bar.
    if (f->fillAmount() < 1) f->SetFillAmount(f->fillAmount() + Time::deltaTime * fillRate);
    if (f->fillAmount() >= 1) {
        // Raised again on each further hit while the bar stays full, so a handler must cope with
        // repeats or switch the tool off.
        if (!onSprayComplete.Empty()) onSprayComplete.Invoke();
        PauseSpraySound();
    }
}

void FireExtinguisher::Depletion() {
    Image* f = filler.get();
    if (f && f->fillAmount() > 0) f->SetFillAmount(f->fillAmount() - Time::deltaTime * emptyRate);
}

void FireExtinguisher::LaunchBall(const RaycastHit& hit, Object* parent) {
    Object* start = shootPoint.get();
    glm::vec3 from = start ? start->transform.Position() : transform().Position();
    Object* ball = nullptr;
    // Pooled balls may have been destroyed along with the object they were parented to, so dead
    // references are dropped until a live one turns up.
    while (!pool.empty() && !ball) {
        ball = pool.front().get();
        pool.pop_front();
    }
    if (ball) {
        ball->SetParent(parent, true);
        ball->transform.SetPosition(from);
        ball->transform.SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        if (!sprayBallPrefab) return;
        ball = Instantiate(sprayBallPrefab, from, glm::quat(1, 0, 0, 0), parent);
        if (!ball) return;
        ++ballsMade_;
    }
    Tweens::Kill(TweenLink(ball));
    Tweens::Move(ball->transform, hit.point, moveDuration);
    ball->transform.localScale = glm::vec3(initialBallSize);
    // The callbacks run seconds later, when ball or tool may be gone, so they hold references and
    // check them.
    Ref<Object> ref(ball);
    Ref<FireExtinguisher> self(this);
    float down = durationScaleDown, wait = durationWaitAtMaxScale;
    // With the defaults a ball grows for 2 s, shrinks for 2 s and returns to the pool after 4 s,
    // though its flight takes only 0.3 s.
    Tweens::Scale(ball->transform, maxBallSize, durationScaleUp).OnComplete([ref, self, down, wait] {
        Object* b = ref.get();
        if (!b) return;
        Tweens::Scale(b->transform, 0.0f, down).SetDelay(wait).OnComplete([ref, self] {
            if (FireExtinguisher* t = self.get(); t && ref) t->pool.push_back(ref);
        });
    });
}

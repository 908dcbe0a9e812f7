/*
 * Turns a drag into aiming and its release into a shot, then runs the timed shock on the student
 * struck. Update passes each movement to RotateCamera and calls Shoot on release. Shoot casts
 * along the reticle, plays the effects and, while `stunned` is unset, calls Shock. Shock starts
 * Flip, which queues itself through After until its count runs out, then stops the effects and
 * raises onStunComplete.
 */
#include "tasks/Shared/StunGun.h"

#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/SoundManager.h"
#include "game/StudentModel.h"
#include "tasks/Shared/HallStudents.h"

namespace {
Camera* ViewCamera() {
    if (Camera* c = Camera::main()) return c;
    if (GameManager* gm = GameManager::Instance.get()) return gm->mainCam.get();
    return nullptr;
}

void RestartAnimations(Object* o, const char* id) {
    if (!o) return;
    for (TweenAnimation* a : o->GetComponents<TweenAnimation>())
        if (a->id == id) a->Restart();
}

// The first active skinned mesh on the model or beneath it: the student's own look.
SkinnedMeshRenderer* BodyOf(StudentModel* model) {
    if (!model) return nullptr;
    return model->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>();
}
}  // namespace

void StunGun::OnEnable() {
    on_ = true;
    if (Object* g = gun.get()) g->SetActive(true);
    ShowReticle(true);
    CaptureAim();
    isDragging = false;
    pointer_.Reset();
}

void StunGun::OnDisable() {
    // A disable without an enable before it leaves the gun object and reticle untouched.
    if (!on_) return;
    on_ = false;
    if (Object* g = gun.get()) g->SetActive(false);
    ShowReticle(false);
    if (ParticleSystem* l = lightning.get()) l->Stop();
    isDragging = false;
}

void StunGun::OnDestroy() {
    if (AudioSource* a = zapLoopAudioSource.get()) a->Stop();
}

void StunGun::Update() {
    // Polled before the InputLive check, so the pointer's state is kept up during a freeze too.
    pointer_.Update();
    if (!TaskPointer::InputLive()) return;
    // A press that ended while input was frozen ends here, without a shot.
    if (isDragging && !pointer_.Held() && !pointer_.Up()) isDragging = false;
    glm::vec2 p = pointer_.Position();
    if (pointer_.Down()) {
        lastMousePosition = p;
        isDragging = true;
    } else if (pointer_.Up()) {
        // The last bit of movement is applied before the shot, so the ray leaves from the final
        // aim.
        if (isDragging) RotateCamera(p - lastMousePosition);
        isDragging = false;
        Shoot();
        return;
    }
    if (isDragging) {
        RotateCamera(p - lastMousePosition);
        lastMousePosition = p;
    }
}

void StunGun::Shoot() {
    ++shots_;
    RestartAnimations(gun.get(), "Shoot");
    SoundManager::PlaySfx(shootAudioClip);

    Camera* cam = ViewCamera();
    std::optional<RaycastHit> hit = CastAlongReticle(cam);
    glm::vec3 end{0, 0, 0};
    if (hit) {
        end = hit->point;
    } else if (cam) {
        Ray ray = cam->ScreenPointToRay(ReticlePoint());
        // A miss ends 25 units along the aim ray; with neither hit nor camera, `end` stays at the
        // world origin.
        end = ray.origin + ray.direction * kMissDistance;
    }
    lastShot_ = end;

    HallStudents* student = nullptr;
    // The object hit may be a part of the student, so the component is looked for up the parents.
    if (hit)
        if (Object* o = hit->gameObject(); o && IsTarget(o)) student = o->GetComponentInParent<HallStudents>();
    if (student) {
        if (StudentModel* m = student->model.get())
            if (Animator* a = m->animator.get()) a->SetTrigger("Stun");
        if (Animator* sa = student->skeletonAnim.get()) {
            sa->gameObject()->SetActive(true);
            sa->SetTrigger("Stun");
        }
        // Must come before Shock: its first Flip toggles both renderers at once, so the skeleton
        // has to be off while the body is on for them to alternate.
        if (SkinnedMeshRenderer* s = student->skeletonRenderer.get()) s->SetEnabled(false);
        // Later hits replay the triggers and sparks but start no second countdown.
        if (!stunned) Shock(student);
        if (ParticleSystem* l = lightning.get()) {
            Transform& st = student->gameObject()->transform;
            l->transform().SetPosition(st.Position() + 0.3f * st.Up());
            l->gameObject()->SetActive(true);
            l->Play();
        }
    }

    if (Object* orb = shootOrb.get()) {
        // An earlier flight still running would switch the orb off in the middle of this one.
        Tweens::Kill(TweenLink(orb));
        orb->SetActive(true);
        if (Object* sp = shootPoint.get()) orb->transform.SetPosition(sp->transform.Position());
        // The orb may be destroyed before the tween ends, so the callback holds a Ref and checks
        // it.
        Ref<Object> ref(orb);
        Tweens::Move(orb->transform, end, kOrbSeconds).OnComplete([ref] {
            if (Object* o = ref.get()) o->SetActive(false);
        });
    }
}

void StunGun::Shock(HallStudents* student) {
    if (!student) return;
    stunned = true;
    if (AudioSource* z = zapLoopAudioSource.get(); z && !z->isPlaying() && Settings::isSfx()) {
        z->loop = true;
        z->Play();
    }
    Flip(student, kFlips);
}

// Each call with `left` above 0 swaps the two looks and books the next. From 14, the swaps fall at
// 0, 0.25 and so on to 3.25 s; the call with 0 comes at 3.5 s and the event at 3.75 s.
void StunGun::Flip(HallStudents* student, int left) {
    Ref<HallStudents> who(student);
    if (left > 0) {
        if (SkinnedMeshRenderer* body = BodyOf(student->model.get())) body->SetEnabled(!body->enabled());
        if (SkinnedMeshRenderer* s = student->skeletonRenderer.get()) s->SetEnabled(!s->enabled());
        After(kFlipSeconds, [this, who, left] {
            if (HallStudents* s = who.get()) Flip(s, left - 1);
        });
        return;
    }
    // Set outright rather than toggled, so the final look doesn't depend on kFlips being even.
    if (SkinnedMeshRenderer* body = BodyOf(student->model.get())) body->SetEnabled(true);
    if (SkinnedMeshRenderer* s = student->skeletonRenderer.get()) s->SetEnabled(false);
    if (StudentModel* m = student->model.get())
        if (Animator* a = m->animator.get()) a->SetBool("Fall", true);
    if (Animator* sa = student->skeletonAnim.get()) sa->gameObject()->SetActive(false);
    if (AudioSource* z = zapLoopAudioSource.get()) z->Stop();
    if (ParticleSystem* l = lightning.get()) l->Stop();
    After(kFlipSeconds, [this] { onStunComplete.Invoke(); });
}

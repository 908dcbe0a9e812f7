#include "tasks/FindTheCheater/LookAroundCam.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/SmoothDamp.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AdsManager.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "tasks/FindTheCheater/CheaterStudent.h"
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"
#include "tasks/Shared/LevelKit.h"


void LookAroundCam::UpdateTargetAngles(glm::vec2 delta) {
    targetVerticalAngle = std::clamp(targetVerticalAngle - delta.y * sensitivity, minVerticalAngle, maxVerticalAngle);
    targetHorizontalAngle =
        std::clamp(targetHorizontalAngle + delta.x * sensitivity, minHorizontalAngle, maxHorizontalAngle);
}

void LookAroundCam::SmoothRotateCamera() {
    const float dt = Time::deltaTime;
    currentHorizontalAngle =
        SmoothDamp(currentHorizontalAngle, targetHorizontalAngle, rotationVelocity.x, rotationSmoothTime, dt);
    currentVerticalAngle =
        SmoothDamp(currentVerticalAngle, targetVerticalAngle, rotationVelocity.y, rotationSmoothTime, dt);
    gameObject()->transform.SetLocalEulerAngles({currentVerticalAngle, currentHorizontalAngle, 0});
}

glm::vec2 LookAroundCam::ReticlePoint() const {
    return UiCentreOf(reticle.get());
}

void LookAroundCam::DragStep(glm::vec2 pointer) {
    if (!AdsManager::interactable) return;
    UpdateTargetAngles(pointer - lastMousePosition);
    lastMousePosition = pointer;
}

void LookAroundCam::Update() {
    pointer_.Update();
    const glm::vec2 p = pointer_.Position();
    if (pointer_.Down()) {
        if (FindTheCheaterLevel* l = level.get()) l->HideDragHint();
        lastMousePosition = p;
        isDragging = true;
        DragStep(p);
    } else if (pointer_.Ended()) {
        isDragging = false;
    } else if (isDragging) {
        if (TaskPointer::InputLive()) DragStep(p);
        // A finger moved during the ad countdown does not turn the view when input resumes.
        else lastMousePosition = p;
    }
    SmoothRotateCamera();
    Detect();
}

void LookAroundCam::Detect() {
    FindTheCheaterLevel* l = level.get();
    Camera* main = ViewCamera();
    RaycastHit hit;
    bool hitSomething = main && Physics::Raycast(main->ScreenPointToRay(ReticlePoint()), hit, Physics::Infinity, detectionLayer);
    CheaterStudent* cheater = l ? l->currentCheater.get() : nullptr;

    if (hitSomething && cheater && AdsManager::interactable) {
        Object* o = hit.gameObject();
        CheaterStudent* seen = o ? o->GetComponentInParent<CheaterStudent>() : nullptr;
        if (cheater->isCheating && seen == cheater && canDetect) Watch();
        // Otherwise nothing changes this frame.
        return;
    }
    LoseWatch();
}

void LookAroundCam::Watch() {
    FindTheCheaterLevel* l = level.get();
    CheaterStudent* cheater = l->currentCheater.get();
    if (!watching_)
        if (Image* m = reticleMark.get()) m->color = watchColor;
    watching_ = true;
    cheater->GettingCaught();
    if (VirtualCamera* v = cam.get())
        v->fieldOfView += (maxFov - v->fieldOfView) * std::clamp(Time::deltaTime * zoomSpeed, 0.0f, 1.0f);
    if (AudioSource* a = l->aimLoopAudioSource.get()) {
        // Sound switched off in the middle of a watch: the loop stops too.
        if (!Settings::isSfx()) {
            if (a->isPlaying()) a->Pause();
        } else if (!a->isPlaying()) {
            a->Play();
        }
    }
    // Last: a full meter ends the watch (the cheater is gone from the level).
    l->FillCatchFiller();
}

void LookAroundCam::LoseWatch() {
    FindTheCheaterLevel* l = level.get();
    // The pause after a lost watch keys off the watch itself, not the aim loop, so it holds
    // with the sound switched off too.
    if (watching_) {
        watching_ = false;
        if (Image* m = reticleMark.get()) m->color = Colors::White;
        if (l)
            if (AudioSource* a = l->aimLoopAudioSource.get(); a && a->isPlaying()) a->Pause();
        canDetect = false;
        After(kDetectPause, [this] { canDetect = true; }, true);
    }
    if (VirtualCamera* v = cam.get())
        v->fieldOfView += (normalFov - v->fieldOfView) * std::clamp(Time::deltaTime * kZoomOutSpeed, 0.0f, 1.0f);
    if (l)
        if (CheaterStudent* cheater = l->currentCheater.get()) {
            l->SetCatchFill(0);
            cheater->ContinueCheeting();
        }
}

#pragma once
#include <deque>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "tasks/Shared/AimTool.h"

class AudioSource;
class Image;

// Hold the finger down to spray: every frame of holding sends one spray ball along the
// reticle, and while the spray lands on a hall student the bar fills (one second of spray
// fills it with the defaults); a full bar raises onSprayComplete. The bar drains only in
// frames with no finger on the screen. Balls are reused through a first-in first-out pool.
class FireExtinguisher : public AimTool {
public:
    Ref<Object> fireExtinguisher;        // the model: "Spray" animations while held, "Shoot" per frame
    Template sprayBallPrefab;
    Ref<Object> fillerBar;
    Ref<Image> filler;
    float initialBallSize = 0.01f;
    float maxBallSize = 0.4f;
    float durationScaleUp = 2;
    float durationScaleDown = 2;
    float durationWaitAtMaxScale = 0;
    float moveDuration = 0.3f;
    float fillRate = 1;                  // bar units per second of spraying a student
    float emptyRate = 1;                 // bar units per second lost without a finger
    Ref<Object> sprayparent;             // where balls that hit no student go
    Event<> onSprayComplete;
    std::deque<Ref<Object>> pool;        // balls whose life is over, oldest first
    int poolSize = 30;
    Ref<AudioSource> sprayLoopAudioSource;
    bool canPlaySpraySound = true;
    bool once = false;                   // the hall student's spray reaction has played

    // One spraying frame along the reticle.
    void Shoot();
    // What one spraying frame does with what it hit.
    virtual void ShootAction(const RaycastHit& hit);
    // What a frame without a finger does to the bar (or bars).
    virtual void Depletion();

    float Fill() const;
    int ballsMade() const { return ballsMade_; }
    int ballsInFlight() const { return ballsMade_ - static_cast<int>(pool.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FireExtinguisher"; }

protected:
    // Takes a ball (from the pool, or a new one), sends it from the nozzle to the hit point
    // under `parent`, swells and shrinks it, then gives it back to the pool.
    void LaunchBall(const RaycastHit& hit, Object* parent);
    void PauseSpraySound();
    void EndDrag();

private:
    int ballsMade_ = 0;
};

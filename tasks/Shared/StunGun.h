#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "tasks/Shared/AimTool.h"

class AudioSource;
class HallStudents;
class ParticleSystem;
class SkinnedMeshRenderer;
class TweenAnimation;

// Drag to aim, lift the finger to fire. A hit on a hall student starts one electric shock:
// the student flickers between its own look and the X-ray skeleton every quarter second,
// falls, and 3.75 s after the hit onStunComplete is raised. A shot that hits no student
// still flies and sounds; the gun stays on for another try.
class StunGun : public AimTool {
public:
    Ref<Object> gun;                     // the gun model; its "Shoot" animations are the kick
    Ref<Object> shootOrb;                // the visible projectile
    Ref<ParticleSystem> lightning;       // sparks on the struck student
    bool stunned = false;                // the shock has started (once per gun)
    Ref<AudioSource> zapLoopAudioSource;
    AudioClipPtr shootAudioClip;
    Event<> onStunComplete;              // the shock is over

    static constexpr int kFlips = 14;
    static constexpr float kFlipSeconds = 0.25f;
    static constexpr float kShockSeconds = kFlips * kFlipSeconds + kFlipSeconds;   // 3.75
    static constexpr float kOrbSeconds = 0.2f;
    static constexpr float kMissDistance = 25;   // a miss flies this far along the aim

    // Fires one shot along the reticle.
    void Shoot();
    // The timed shock on a struck student.
    void Shock(HallStudents* student);
    // Where the last shot was going (world), and whether it struck a student.
    glm::vec3 lastShotPoint() const { return lastShot_; }
    int shotsFired() const { return shots_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "StunGun"; }

private:
    void Flip(HallStudents* student, int left);
    glm::vec3 lastShot_{0, 0, 0};
    int shots_ = 0;
};

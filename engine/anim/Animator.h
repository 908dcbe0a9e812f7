#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseBinding.h"

// Plays an AnimatorController on its object's tree: parameters by name, transitions
// between states, crossfades, and the pose written every frame (in LateUpdate, so
// parameters set by any Update of the frame take effect in that frame).
//
// Triggers stay set until a transition consumes them (or ResetTrigger). An unknown
// parameter or state warns once and is ignored. Giving the animator another controller
// puts the old controller's limbs back to rest, resets every parameter to the new
// controller's defaults and enters its default state at once.
//
// Every channel any state's clip animates is written every frame (a state without it
// writes its rest value), so clips should move children ("Body", "Body/ArmL"), not the
// animated object itself: its position and rotation belong to game code and tweens.
class Animator : public Component {
public:
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }

    float speed = 1;
    bool unscaledTime = false;
    // When false, the animator starts over (default state and parameters) each time it
    // is re-enabled after being disabled.
    bool keepStateOnDisable = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state (no crossfade), at a normalised time of its clip.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void CrossFade(const std::string& stateName, float seconds);
    // The state playing, or being crossfaded into.
    bool IsInState(const std::string& stateName) const;
    const std::string& currentStateName() const { return current_.name; }
    bool IsInTransition() const { return fading_; }
    float normalizedTime() const;   // of the current state: 1 per clip length played

    // Re-resolves the clips' paths, e.g. after building more of the tree.
    void Rebind();
    // Steps the state machine by `dt` seconds and writes the pose (LateUpdate calls it).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Param {
        AnimatorParameterType type;
        float value = 0;
    };
    struct Playing {
        std::string name;
        const AnimatorState* state = nullptr;
        float time = 0;   // seconds into the state
    };

    void ResetToDefaults();
    void Sync() const;
    Param* Lookup(const std::string& name, const char* op, bool wantFlag);
    const Param* Lookup(const std::string& name, const char* op, bool wantFlag) const;
    void Warn(const std::string& key, const std::string& line) const;
    float StateLength(const AnimatorState* s) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Enter(const std::string& stateName, float duration, float normalizedTime);
    void FireEvents(const Playing& p, float from, float to, bool includeFrom);

    std::shared_ptr<AnimatorController> controller_;
    mutable uint64_t syncedVersion_ = 0;
    mutable std::map<std::string, Param> params_;
    PoseBinding binding_;
    bool bindingDirty_ = true;
    uint64_t boundVersion_ = 0;
    Playing current_, previous_;
    bool fading_ = false;
    float fadeTime_ = 0, fadeDuration_ = 0;
    bool justEntered_ = false;
    bool wasDisabled_ = false;
    std::vector<PoseBinding::Value> poseA_, poseB_, pose_;
};

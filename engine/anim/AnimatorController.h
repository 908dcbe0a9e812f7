#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;   // bools: non-zero is true
};

enum class ConditionMode {
    If,        // bool true, or trigger set (and then consumed)
    IfNot,     // bool false
    Greater,   // int or float above the threshold
    Less,      // int or float below the threshold
    Equals,    // int or float equal to the threshold
    NotEqual,
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;   // null holds the rest pose
    float speed = 1;
};

// A move from one state to another. It fires when all its conditions hold and, with an
// exit time, once the source state has played that far (normalised: 1 = one clip length).
struct AnimatorTransition {
    std::string from;   // empty: from any state
    std::string to;     // empty: back to the default state
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.15f;             // crossfade, seconds
    bool canTransitionToSelf = false;   // any-state transitions only

    AnimatorTransition& If(std::string parameter) { return Add(ConditionMode::If, std::move(parameter), 0); }
    AnimatorTransition& IfNot(std::string parameter) { return Add(ConditionMode::IfNot, std::move(parameter), 0); }
    AnimatorTransition& Greater(std::string parameter, float v) { return Add(ConditionMode::Greater, std::move(parameter), v); }
    AnimatorTransition& Less(std::string parameter, float v) { return Add(ConditionMode::Less, std::move(parameter), v); }
    AnimatorTransition& Equals(std::string parameter, float v) { return Add(ConditionMode::Equals, std::move(parameter), v); }
    AnimatorTransition& NotEqual(std::string parameter, float v) { return Add(ConditionMode::NotEqual, std::move(parameter), v); }
    AnimatorTransition& ExitTime(float normalized = 1) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }

private:
    AnimatorTransition& Add(ConditionMode mode, std::string parameter, float threshold) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

// A named state machine for Animator: parameters, states that each play a clip, and
// transitions between them. Authored in C++ and shared by every animator that uses it:
//
//   auto c = AnimatorController::Create("Student");
//   c->AddTrigger("Happy").AddBool("StandIdle").AddInt("RaiseHand");
//   c->AddState("Sit", sitClip);                 // the first state is the default
//   c->AddState("Cheer", cheerClip);
//   c->AddState("Hand", handClip);
//   c->AddAnyStateTransition("Cheer").If("Happy");
//   c->AddExitTransition("Cheer");               // back to "Sit" when the clip ends
//   c->AddTransition("Sit", "Hand").Greater("RaiseHand", 0);
//   c->AddTransition("Hand", "Sit").Equals("RaiseHand", 0);
//
// Any-state transitions are tried first, then those of the current state, in the order
// added; at most one fires per frame.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "");
    static std::shared_ptr<AnimatorController> Create(std::string name = "");

    std::string name;

    AnimatorController& AddTrigger(std::string parameter);
    AnimatorController& AddBool(std::string parameter, bool defaultValue = false);
    AnimatorController& AddInt(std::string parameter, int defaultValue = 0);
    AnimatorController& AddFloat(std::string parameter, float defaultValue = 0);

    // The first state added is the default unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr);
    void SetDefaultState(std::string stateName);
    const std::string& defaultState() const { return defaultState_; }

    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    // From `from` back to the default state when its clip has played once.
    AnimatorTransition& AddExitTransition(std::string from, float exitTime = 1);

    const AnimatorParameter* FindParameter(const std::string& parameter) const;
    const AnimatorState* FindState(const std::string& stateName) const;
    const std::deque<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

    // Authoring mistakes, one line each naming the controller, the entry and the fix;
    // empty when the controller is sound. Animator logs these when it is given the controller.
    std::vector<std::string> Validate() const;
    // Bumped by every Add, so animators pick up late additions.
    uint64_t version() const { return version_; }

private:
    AnimatorController& AddParameter(std::string parameter, AnimatorParameterType type, float defaultValue);
    std::deque<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
    uint64_t version_ = 1;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

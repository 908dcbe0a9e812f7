/*
 * Builds the parameter, state and transition lists of a state machine and checks them for
 * authoring mistakes. The Add methods append without looking names up, so a transition may refer
 * to a state that is added later. Validate then resolves the names through FindState and
 * FindParameter and reports what does not fit. Each add, and each change of the default state,
 * raises version_. An empty state name in a transition is a marker, not a missing value.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

AnimatorController::AnimatorController(std::string n) : name(std::move(n)) {}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
}

AnimatorController& AnimatorController::AddParameter(std::string parameter, AnimatorParameterType type, float value) {
    parameters_.push_back({std::move(parameter), type, value});
    ++version_;
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string p) {
    return AddParameter(std::move(p), AnimatorParameterType::Trigger, 0);
}
AnimatorController& AnimatorController::AddBool(std::string p, bool v) {
    return AddParameter(std::move(p), AnimatorParameterType::Bool, v ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::AddInt(std::string p, int v) {
    // Parameters of every type share one float field, so whole numbers are exact up to 16,777,216
    // and may be rounded beyond that.
    return AddParameter(std::move(p), AnimatorParameterType::Int, static_cast<float>(v));
}
AnimatorController& AnimatorController::AddFloat(std::string p, float v) {
    return AddParameter(std::move(p), AnimatorParameterType::Float, v);
}

// The returned reference stays usable while more states are added, because push_back on a deque
// leaves existing elements in place; a vector could move them.
AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip) {
    // Must run before stateName is moved from below. A default chosen before the first add is
    // kept: SetDefaultState("Idle"), then AddState("Sit"), leaves "Idle".
    if (states_.empty() && defaultState_.empty()) defaultState_ = stateName;
    states_.push_back({std::move(stateName), std::move(clip), 1});
    ++version_;
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string stateName) {
    defaultState_ = std::move(stateName);
    ++version_;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    ++version_;
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

AnimatorTransition& AnimatorController::AddExitTransition(std::string from, float exitTime) {
    // ExitTime returns the transition it was called on, so the caller gets the stored entry and
    // can chain conditions onto it.
    return AddTransition(std::move(from), "").ExitTime(exitTime);
}

// Searches in the order added, so the first of two equal names wins; null when none matches.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& p) const {
    for (const auto& x : parameters_)
        if (x.name == p) return &x;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(const std::string& s) const {
    for (const auto& x : states_)
        if (x.name == s) return &x;
    return nullptr;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> out;
    std::string who = "animator controller \"" + name + "\"";
    // The default state is looked up only when there are states, so an empty controller gets one
    // message here instead of two.
    if (states_.empty()) out.push_back(who + " has no states; add one with AddState");
    else if (!FindState(defaultState_))
        out.push_back(who + ": default state \"" + defaultState_ + "\" does not exist; fix SetDefaultState");
    std::set<std::string> seen;
    for (const auto& p : parameters_)
        if (!seen.insert(p.name).second) out.push_back(who + ": parameter \"" + p.name + "\" is declared twice; remove one");
    // Names must be unique within their kind only: a parameter and a state may share one.
    seen.clear();
    for (const auto& s : states_)
        if (!seen.insert(s.name).second) out.push_back(who + ": state \"" + s.name + "\" is declared twice; rename one");
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimatorTransition& t = transitions_[i];
        std::string which = who + ": transition " + std::to_string(i) + " (" + (t.from.empty() ? "any state" : t.from) +
                            " -> " + (t.to.empty() ? "default" : t.to) + ")";
        if (!t.from.empty() && !FindState(t.from)) out.push_back(which + " starts at an unknown state; add it with AddState");
        if (!t.to.empty() && !FindState(t.to)) out.push_back(which + " leads to an unknown state; add it with AddState");
        if (t.conditions.empty() && !t.hasExitTime)
            out.push_back(which + " has no condition and no exit time, so it fires every frame; add one");
        for (const auto& c : t.conditions) {
            const AnimatorParameter* p = FindParameter(c.parameter);
            if (!p) {
                out.push_back(which + " tests unknown parameter \"" + c.parameter + "\"; declare it");
                continue;
            }
            bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
            bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // An Int tested with If gives flag false and flagMode true, so it is reported; a Float
            // tested with Less gives false twice and passes.
            if (flag != flagMode)
                out.push_back(which + " tests \"" + c.parameter + "\" with a condition its type cannot take; use " +
                              (flag ? "If/IfNot" : "Greater/Less/Equals/NotEqual"));
            // The check above lets this pair through, since triggers and IfNot both count as
            // flags.
            if (p->type == AnimatorParameterType::Trigger && c.mode == ConditionMode::IfNot)
                out.push_back(which + " tests trigger \"" + c.parameter + "\" with IfNot; triggers only take If");
        }
    }
    return out;
}

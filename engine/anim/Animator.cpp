/*
 * Runs a state machine over clips and writes the resulting pose. Advance refreshes the binding if
 * needed, moves the current state's clock, fires its events, moves any fade along, tests
 * transitions when no fade is running, and finally samples and applies. Play, CrossFade,
 * transitions and resets all change state through Enter. Parameters sit as floats in one map that
 * Sync fills from the controller and Lookup guards by kind; the setters change them between steps
 * and ConditionsHold reads them.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace {
const char* ParamTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
// Splits the parameter types into the two groups Lookup tells apart: on/off values and numbers.
bool IsFlag(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }
}  // namespace

// The key holds the controller's name and not the object's path, so animators whose controllers
// share a name also share their warnings.
void Animator::Warn(const std::string& key, const std::string& line) const {
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    std::string ctrl = controller_ ? controller_->name : std::string("(none)");
    Log::WarnOnce("animator:" + ctrl + ":" + key, "Animator on '" + where + "' (controller \"" + ctrl + "\"): " + line);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // Assigning the same controller again changes nothing: parameters, state and clocks all carry
    // on.
    if (controller == controller_) return;
    // The rest values have to go back on the tree while the binding still holds them, so this
    // comes before Clear.
    binding_.RestoreBase();
    binding_.Clear();
    controller_ = std::move(controller);
    if (controller_)
        for (const std::string& problem : controller_->Validate())
            Log::WarnOnce("animator-invalid:" + problem, problem);
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    params_.clear();
    // Clearing the synced version makes Sync refill the map just emptied instead of taking it as
    // up to date.
    syncedVersion_ = 0;
    Sync();
    bindingDirty_ = true;
    fading_ = false;
    previous_ = {};
    current_ = {};
    if (controller_) Enter(controller_->defaultState(), 0, 0);
}

// Picks up parameters added to the controller after it was assigned, keeping values.
void Animator::Sync() const {
    if (!controller_ || syncedVersion_ == controller_->version()) return;
    syncedVersion_ = controller_->version();
    // Only names not yet in the map are added, so a value set earlier is not overwritten by the
    // default.
    for (const auto& p : controller_->parameters())
        if (!params_.count(p.name)) params_[p.name] = {p.type, p.defaultValue};
}

// Common gate for the parameter getters and setters: it syncs first, then returns null with a
// warning when there is no controller, no such name, or the wrong kind. wantFlag accepts a bool or
// a trigger; otherwise a float or an int is accepted. Callers treat null as "do nothing" or as a
// zero value.
const Animator::Param* Animator::Lookup(const std::string& name, const char* op, bool wantFlag) const {
    if (!controller_) {
        Warn(std::string("noctrl:") + name, std::string(op) + "(\"" + name + "\") ignored: no controller; give it one");
        return nullptr;
    }
    Sync();
    auto it = params_.find(name);
    if (it == params_.end()) {
        Warn("param:" + name, std::string(op) + "(\"" + name + "\") ignored: no such parameter; declare it in the controller");
        return nullptr;
    }
    if (IsFlag(it->second.type) != wantFlag) {
        Warn("type:" + name, std::string(op) + "(\"" + name + "\") ignored: the parameter is of type " +
                                 ParamTypeName(it->second.type));
        return nullptr;
    }
    return &it->second;
}

Animator::Param* Animator::Lookup(const std::string& name, const char* op, bool wantFlag) {
    // Casting const away is allowed because params_ is mutable, so the entry itself is not a const
    // object.
    return const_cast<Param*>(static_cast<const Animator*>(this)->Lookup(name, op, wantFlag));
}

// Bools and triggers share a store, as do ints and floats (an int set on a float
// parameter is the same number).
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = Lookup(name, "SetTrigger", true)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = Lookup(name, "ResetTrigger", true)) p->value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = Lookup(name, "SetBool", true)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Lookup(name, "GetBool", true);
    return p && p->value != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = Lookup(name, "SetInteger", false)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = Lookup(name, "GetInteger", false);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = Lookup(name, "SetFloat", false)) {
        // An int parameter keeps whole numbers even when set as a float: 2.6 is stored as 3.
        p->value = p->type == AnimatorParameterType::Int ? static_cast<float>(std::lround(value)) : value;
    }
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Lookup(name, "GetFloat", false);
    return p ? p->value : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    Sync();
    return controller_ && params_.count(name) != 0;
}

float Animator::StateLength(const AnimatorState* s) const {
    // A state without a clip counts as one second, so exit times still mean something.
    return s && s->clip && s->clip->length > 0 ? s->clip->length : 1.0f;
}

// Not wrapped for loops: 3 seconds into a 2 second clip gives 1.5. With no current state the
// length counts as 1, so there is no division by zero.
float Animator::normalizedTime() const { return current_.time / StateLength(current_.state); }

bool Animator::IsInState(const std::string& stateName) const { return current_.state && current_.name == stateName; }

// The one place that changes the current state. An empty name means the controller's default
// state, and an unknown one warns and leaves everything as it was. A positive duration starts a
// fade if a state is already playing; otherwise the switch is immediate and ends any fade under
// way.
void Animator::Enter(const std::string& stateNameIn, float duration, float normalizedTime) {
    if (!controller_) return;
    const std::string& stateName = stateNameIn.empty() ? controller_->defaultState() : stateNameIn;
    const AnimatorState* s = controller_->FindState(stateName);
    if (!s) {
        Warn("state:" + stateName, "no state \"" + stateName + "\"; add it with AddState");
        return;
    }
    if (duration > 0 && current_.state) {
        // Only two states are ever blended. Entering a third during a fade makes the state being
        // faded into the new source and drops the older one.
        previous_ = current_;
        fading_ = true;
        fadeTime_ = 0;
        fadeDuration_ = duration;
    } else {
        fading_ = false;
    }
    // Turns the normalised start into seconds: 0.5 on a 2 second clip starts at 1.
    current_ = {s->name, s, normalizedTime * StateLength(s)};
    // Lets the next Advance include an event placed exactly at the start time, which the open
    // lower bound would otherwise skip.
    justEntered_ = true;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller_) {
        Warn("noctrl-play:" + stateName, "Play(\"" + stateName + "\") ignored: no controller");
        return;
    }
    Enter(stateName, 0, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float seconds) {
    if (!controller_) {
        Warn("noctrl-play:" + stateName, "CrossFade(\"" + stateName + "\") ignored: no controller");
        return;
    }
    Enter(stateName, seconds, 0);
}

// All conditions must hold, so an empty list passes and a parameter missing from the map fails.
// Triggers are read here but not cleared, since a later condition may still fail.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        float v = it->second.value;
        switch (c.mode) {
            case ConditionMode::If:
                if (v == 0) return false;
                break;
            case ConditionMode::IfNot:
                if (v != 0) return false;
                break;
            case ConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                // Values are floats, so equality allows a difference of 0.0001; NotEqual uses the
                // same limit and is its exact opposite.
                if (std::abs(v - c.threshold) > 1e-4f) return false;
                break;
            case ConditionMode::NotEqual:
                if (std::abs(v - c.threshold) <= 1e-4f) return false;
                break;
        }
    }
    return true;
}

// Takes at most one transition per call. Those with an empty from, which apply in any state, are
// tried before those leaving the current state, and within each group the controller's order
// decides.
bool Animator::TryTransitions() {
    Sync();
    float nt = normalizedTime();
    const std::string& def = controller_->defaultState();
    auto attempt = [&](const AnimatorTransition& t) {
        const std::string& to = t.to.empty() ? def : t.to;
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target again and again.
        if (t.from.empty() && !t.canTransitionToSelf && to == current_.name) return false;
        // The exit time is a minimum, not a moment: with 0.9, the transition stays open at 0.9 and
        // at every later time, including further loops. The small margin absorbs float rounding.
        if (t.hasExitTime && nt + 1e-5f < t.exitTime) return false;
        if (!ConditionsHold(t)) return false;
        // The triggers this transition tested are used up.
        for (const auto& c : t.conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
        }
        Enter(to, t.duration, 0);
        return true;
    };
    for (const auto& t : controller_->transitions())
        if (t.from.empty() && attempt(t)) return true;
    for (const auto& t : controller_->transitions())
        if (!t.from.empty() && t.from == current_.name && attempt(t)) return true;
    return false;
}

void Animator::Rebind() {
    // Rest values go back first so that the next Advance, which rebuilds the binding, takes its
    // bases from the rest pose and not from an animated one.
    binding_.RestoreBase();
    binding_.Clear();
    bindingDirty_ = true;
}

void Animator::FireEvents(const Playing& p, float from, float to, bool includeFrom) {
    if (!p.state || !p.state->clip || p.state->clip->events().empty() || !gameObject()) return;
    // p refers to the animator's own current_, which a callback can replace through Play, so
    // nothing is read from p once callbacks start.
    std::shared_ptr<AnimationClip> clip = p.state->clip;   // a callback may swap the controller
    Ref<Animator> self(this);
    Object* obj = gameObject();
    std::vector<const AnimationClip::Event*> due;
    clip->ForEachEventBetween(from, to, includeFrom, [&](const AnimationClip::Event& e) { due.push_back(&e); });
    for (const auto* e : due) {
        if (!self) return;
        if (e->callback) e->callback(*obj);
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || !gameObject()) return;
    // Covers a controller that had no default state to enter when it was assigned; the entry is
    // tried again here until it succeeds.
    if (current_.name.empty()) Enter(controller_->defaultState(), 0, 0);
    if (!current_.state) return;
    if (bindingDirty_ || boundVersion_ != controller_->version()) {
        // States added since the last bind bring new channels; bases come back first.
        binding_.RestoreBase();
        binding_.Clear();
        boundVersion_ = controller_->version();
        for (const auto& s : controller_->states())
            if (s.clip) binding_.AddClip(*gameObject(), *s.clip);
        bindingDirty_ = false;
    }
    // The controller's storage is a deque: state pointers stay valid as states are
    // added, but re-find them so a late edit cannot leave us pointing at a stale name.
    current_.state = controller_->FindState(current_.name);
    if (fading_) previous_.state = controller_->FindState(previous_.name);
    if (!current_.state) return;

    float step = dt * speed;
    float before = current_.time;
    bool includeFrom = justEntered_;
    // Cleared before the events run, so a callback that enters a state can set it again for the
    // next step.
    justEntered_ = false;
    current_.time += step * current_.state->speed;
    // Events come before the transition test, so a parameter set by a callback can trigger a
    // transition in this same step.
    FireEvents(current_, before, current_.time, includeFrom);
    // A callback may have removed or replaced the controller, leaving no state to sample.
    if (!controller_ || !current_.state) return;
    if (fading_) {
        if (previous_.state) previous_.time += step * previous_.state->speed;
        // The fade runs on the animator's speed alone; the speeds of the two states affect only
        // their own clocks.
        fadeTime_ += step;
        if (fadeTime_ >= fadeDuration_ || !previous_.state) fading_ = false;
    }
    // No transition is tested during a fade, so a trigger set meanwhile waits until it ends. A
    // fade finishing in this step allows a test at once.
    if (!fading_) TryTransitions();

    auto clipTime = [](const Playing& p) { return p.state->clip ? p.state->clip->WrapTime(p.time) : 0.0f; };
    const AnimationClip* cur = current_.state->clip.get();
    // A fade begun just above has fadeTime_ 0, so this frame still shows the old state in full.
    // With a 0.2 second fade and steps of 0.05, the next frame weighs the new state at 0.25.
    // fadeDuration_ is above zero here because Enter starts a fade only for a positive duration.
    if (fading_ && previous_.state) {
        binding_.Sample(previous_.state->clip.get(), clipTime(previous_), poseA_);
        binding_.Sample(cur, clipTime(current_), poseB_);
        binding_.Blend(poseA_, poseB_, std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f), pose_);
    } else {
        binding_.Sample(cur, clipTime(current_), pose_);
    }
    binding_.Apply(pose_);
}

void Animator::OnEnable() {
    // The flag is set only by OnDisable, so a first enable keeps parameters and state set up
    // beforehand.
    if (wasDisabled_ && !keepStateOnDisable) ResetToDefaults();
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::LateUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

/*
 * Implements a component's side of its lifecycle and forwards routine calls to the current engine,
 * doing nothing when there is none. The awoken_ and enabledCalled_ flags are shared with Engine,
 * which runs the same callbacks during builds and destruction, so each must be set before its
 * callback runs.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

Component::~Component() {
    if (Engine* e = Engine::Current()) {
        e->Unregister(this);
        e->StopRoutinesOf(this);
    }
}

Transform& Component::transform() const { return object_->transform; }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !object_->destroyRequested();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (value) Engine::NoteActivation();
    // While the object is inactive or being built just the flag changes; Engine::Awaken reads it
    // once the build ends.
    if (!object_ || !object_->activeInHierarchy() || object_->building_) return;
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled the component again, or already triggered OnEnable, so both
        // flags are checked afresh.
        if (enabled_ && !enabledCalled_) {
            enabledCalled_ = true;
            OnEnable();
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    return e ? e->StartRoutine(this, std::move(routine)) : 0;
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current()) e->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, and freeing null is harmless.
    std::free(demangled);
    return out;
}

void Component::After(float seconds, std::function<void()> fn, bool unscaled) {
    Tween::DelayedCall(seconds, std::move(fn), unscaled, TweenLink(this));
}

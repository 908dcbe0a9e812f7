#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/Routine.h"

class Object;
class Transform;

// Base of every behaviour. Lifecycle: Awake when created (or first activated), OnEnable /
// OnDisable with activation, Start once before the first Update, Update, LateUpdate,
// OnDestroy. Components are created through Object::AddComponent and owned by it.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object* gameObject() const { return object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed routines: a coroutine owned by this component, stopped when the component is
    // destroyed or its object deactivated. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Runs `fn` after `seconds` of scaled (or unscaled) time, unless this component is
    // destroyed first: a late callback never needs to re-check its owner.
    void After(float seconds, std::function<void()> fn, bool unscaled = false);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Type name for the state dump and for find-or-create singletons.
    virtual std::string TypeName() const;

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    size_t engineIndex_ = static_cast<size_t>(-1);
    // Whether the type has its own Update / LateUpdate (told by AddComponent), so the
    // frame only visits the components that do something in each.
    bool hasUpdate_ = true, hasLateUpdate_ = true;
    size_t updateIndex_ = static_cast<size_t>(-1), lateUpdateIndex_ = static_cast<size_t>(-1);
};

// True unless T is known to keep Component's empty Update (or LateUpdate).
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool HasOwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else return true;
}

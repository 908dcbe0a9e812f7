#pragma once
#include <cstddef>
#include <memory>

#include "engine/Ref.h"

class Object;
class Component;
class Transform;

// What a tween is tied to: an object or a component, held like a Ref. A tween whose target
// or owner is gone, or whose object has its destruction requested, is killed without
// callbacks, so a destroyed level never receives a late call. A null pointer or Ref means
// "no link".
class TweenLink {
public:
    TweenLink() = default;
    TweenLink(std::nullptr_t) {}
    TweenLink(Object* object);
    TweenLink(Component* component);
    TweenLink(Transform& transform);   // the transform's object
    template <class T>
    TweenLink(const Ref<T>& ref) : TweenLink(ref.get()) {}

    bool IsSet() const { return kind_ != Kind::None; }
    // True when unset, or when the linked thing lives and is not being destroyed.
    bool Alive() const;
    // The linked object or component while it lives; null when unset or gone.
    const Lifetime* Get() const { return kind_ != Kind::None && !token_.expired() ? thing_ : nullptr; }
    bool Is(const Lifetime* thing) const { return thing && Get() == thing; }
    void Reset() { *this = TweenLink(); }

private:
    enum class Kind : unsigned char { None, Object, Component };
    Lifetime* thing_ = nullptr;
    std::weak_ptr<char> token_;
    Kind kind_ = Kind::None;
};

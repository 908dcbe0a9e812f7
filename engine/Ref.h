#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

// Base of everything a Ref can point at (objects and components). The token dies with
// the thing, so every Ref to it answers null from then on.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    const std::shared_ptr<char>& LifeToken() const { return token_; }

protected:
    void ExpireRefs() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A checked handle to an object or component: null once its target is destroyed.
// Tweens, delayed calls, routines and service callbacks hold these, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a dead Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Downcast; null when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

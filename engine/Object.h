#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class Scene;

// A node of the scene tree (a game object): a name, a transform, components and
// children, all owned by it. Create objects with Object::Create; destroy them with
// Object::Destroy, which takes effect at the end of the frame.
class Object : public Lifetime {
public:
    ~Object() override;

    // A new object under `parent`, or a root of the active scene when parent is null.
    static Object* Create(std::string name, Object* parent = nullptr);
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    // Moves a root object (or the root of its tree) into the scene that survives loads.
    static void DontDestroyOnLoad(Object* object);

    std::string name;
    Transform transform{this};
    int layer = 0;
    std::string tag;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->hasUpdate_ = HasOwnUpdate<T>();
        raw->hasLateUpdate_ = HasOwnLateUpdate<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool destroyRequested() const { return destroyRequested_; }

    Object* parent() const { return parent_; }
    // Keeps the world position and rotation unless told otherwise.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    size_t childCount() const { return children_.size(); }
    // A descendant by a path of child names separated by '/', e.g. "Panel/Claim".
    Object* Find(std::string_view path) const;
    // The first descendant (depth first) with this name.
    Object* FindDeep(std::string_view name) const;
    std::string Path() const;   // names from the root, separated by '/'
    Scene* scene() const;

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    explicit Object(std::string name);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    void RefreshActive(bool parentActive);

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> children_;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool building_ = false;   // inside a template or scene build: lifecycle waits
    bool destroyRequested_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_ ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

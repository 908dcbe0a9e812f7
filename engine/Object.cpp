/*
 * Builds and changes the object tree and keeps ownership, scene pointers and active state in step
 * with it. An object is owned by its parent's child list or, without a parent, by a scene's root
 * list. It counts as active only when it and all its ancestors are switched on; RefreshActive
 * spreads that down the tree and triggers Awake, OnEnable and OnDisable, while Attach does the
 * same for a component added to an active object. Objects still being built get none of these
 * callbacks here, and destruction is handed to the current engine's queue.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Children first, then our components, so nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

Object* Object::Create(std::string name, Object* parent) {
    Engine* e = Engine::Current();
    assert(e && "Object::Create needs a running engine");
    auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* o = owned.get();
    if (parent) {
        o->parent_ = parent;
        o->scene_ = parent->scene_;
        // A new object's own switch is on, so its state is simply that of its parent.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& s = e->RootSceneFor(nullptr);
        o->scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    if (e->building()) {
        o->building_ = true;
        // Only the topmost object of a build is noted, since the others hang below it.
        if (!parent || !parent->building_) e->NoteBuildRoot(o);
    }
    return o;
}

void Object::Destroy(Object* object) {
    if (!object || object->destroyRequested_) return;
    if (Engine* e = Engine::Current()) e->QueueDestroy(object);
}

void Object::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    if (Engine* e = Engine::Current()) e->QueueDestroy(component);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object;
    while (root->parent_) root = root->parent_;
    if (Engine* e = Engine::Current()) e->MoveToPersistent(root);
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    Engine* e = Engine::Current();
    if (e) e->Register(c);
    // For an inactive object, RefreshActive calls Awake once the object becomes active.
    if (building_ || !activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component, switched the object off or already led to OnEnable,
    // so all of this is checked after it.
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && c->object_ == this) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Object::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes activeInHierarchy for this subtree and runs the callbacks: enabling goes
// children first, disabling parents first.
void Object::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below: when a parent is switched on above an object whose own
    // switch is off, the result is still false and its subtree stays untouched.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) Engine::NoteActivation();
    bool quiet = building_;
    if (!now && !quiet) {
        for (auto& c : components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    }
    // Children may be added by callbacks; walk a snapshot of the current ones.
    std::vector<Object*> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.push_back(ch.get());
    for (Object* ch : kids) ch->RefreshActive(now);
    // A child's callback may have switched this object off again.
    if (now && !quiet && activeInHierarchy_) {
        // Walked by index because a callback may add components and reallocate the vector. Attach
        // has already set the flags of such additions, so they are not called twice.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        }
    }
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Warning("SetParent: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    // Read while the old parent is still in place, so they can be restored under the new one.
    glm::vec3 pos = transform.Position();
    glm::quat rot = transform.Rotation();
    glm::vec3 scale = transform.LossyScale();

    std::unique_ptr<Object> owned;
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_) take(parent_->children_);
    else if (scene_) take(scene_->roots_);
    // The parent and scene pointers are still unchanged here, so an object not found in its
    // owner's list stays as it was.
    if (!owned) return;

    parent_ = newParent;
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(owned));
    } else {
        Scene& s = Engine::Current()->RootSceneFor(nullptr);
        scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    // Keep scene pointers of the subtree in step.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1);
        // A scale of 2 under a parent scale of 4 gives 0.5, and under -4 it gives -0.5. The lower
        // limit keeps the divisor above zero; a parent scale of 0 gives 0 through the sign.
        transform.localScale = scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    // Comes last so that the callbacks it triggers see the new parent and the final transform.
    RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Claim" equals "Panel/Claim"; an empty path returns
        // this object itself.
        if (part.empty()) continue;
        const Object* next = nullptr;
        // The first match is final: if two children are named Panel and only the second holds
        // Claim, "Panel/Claim" gives null.
        for (auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object* Object::FindDeep(std::string_view n) const {
    for (auto& ch : children_) {
        if (ch->name == n) return ch.get();
        if (Object* o = ch->FindDeep(n)) return o;
    }
    return nullptr;
}

std::string Object::Path() const {
    std::string p = name;
    for (Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Scene* Object::scene() const { return scene_; }

#pragma once
#include <vector>

class Component;
class Engine;

// Every mesh, line and particle renderer, in creation order, so drawing a frame walks these
// instead of every component (and needs no cast to tell them apart). A renderer holds a
// SceneDrawable member, which registers it for its whole life.
class SceneDrawables {
public:
    enum class Kind { Mesh, Line, Particles };
    struct Entry {
        const Engine* engine;
        Component* component;
        Kind kind;
    };

    // Calls fn(component, kind) for those of the current engine, oldest first.
    template <class Fn>
    static void ForEach(Fn&& fn) {
        const Engine* current = CurrentEngine();
        for (const Entry& e : entries())
            if (e.engine == current && e.component) fn(e.component, e.kind);
    }

private:
    friend class SceneDrawable;
    static std::vector<Entry>& entries();
    static const Engine* CurrentEngine();
    static void Add(Component* c, Kind kind);
    static void Remove(const Component* c);
};

class SceneDrawable {
public:
    SceneDrawable(Component* owner, SceneDrawables::Kind kind) : owner_(owner) { SceneDrawables::Add(owner, kind); }
    ~SceneDrawable() { SceneDrawables::Remove(owner_); }
    SceneDrawable(const SceneDrawable&) = delete;
    SceneDrawable& operator=(const SceneDrawable&) = delete;

private:
    Component* owner_;
};

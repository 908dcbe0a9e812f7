#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

class Scene;

// The points of a frame where engine modules (UI events, tweens, the camera rig) run.
enum class FrameStage { UiEvents, Tweens, CameraRig, Count };

struct EngineOptions {
    uint64_t seed = 1;
    bool headless = true;
};

// The component runtime. One frame, in order (see Step): input snapshot, service
// completions, Start of new components, UI events, Update, timed routines, tweens and
// delayed calls, LateUpdate, camera rig, deferred destruction and scene loads.
// Nothing is added to or removed from a list while it is walked: changes queue and
// apply at the step's end. One engine is current at a time; tests make their own.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame of `dt` seconds (unscaled).
    void Step(float dt);
    // Steps `frames` frames of `dt` each.
    void Run(int frames, float dt = 1.0f / 60.0f);
    // Steps until `seconds` of unscaled time have passed.
    void RunFor(double seconds, float dt = 1.0f / 60.0f);

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // Modules hook themselves into the frame here (once, at engine start).
    void AddStage(FrameStage stage, std::function<void()> fn);

    // Every live component in creation order (with null holes until the frame's end).
    const std::vector<Component*>& AllComponents() const { return components_; }

    // --- used by Object, Component, SceneManager, Template ---
    // Something was switched on (an object, a component, a finished build): components
    // waiting for that to start are looked at again.
    static void NoteActivation() { ++activations_; }
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(Object* o);
    void QueueDestroy(Component* c);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    void NoteBuildRoot(Object* o);
    void Awaken(Object* root);   // Awake + OnEnable over an active tree, children first
    Scene& RootSceneFor(Object* o);
    void MoveToPersistent(Object* root);
    void DestroyNow(Object* o);
    void DestroyNow(Component* c);

    // Scene registry and loads (SceneManager forwards here).
    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::vector<SceneEntry> sceneRegistry;
    void RequestLoad(int buildIndex);
    void LoadSceneNow(int buildIndex);
    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }

private:
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines();
    void RunStage(FrameStage stage);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void Compact();
    void TeardownScene(Scene& scene);
    void InstallModules();   // EngineModules.cpp: each module adds its stages

    EngineOptions options_;
    std::vector<Component*> components_;
    std::vector<Component*> updaters_, lateUpdaters_;   // the ones with an Update / LateUpdate of their own
    bool componentHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    size_t waitingStarts_ = 0;            // left pending at the last pass: waiting to be switched on
    uint64_t startsCheckedAt_ = ~0ull;    // activations_ as that pass began
    static inline uint64_t activations_ = 0;
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::unique_ptr<Routine> routine;
        RoutineHandle id;
    };
    std::vector<RoutineEntry> routines_;
    RoutineHandle nextRoutine_ = 1;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::optional<int> pendingLoad_;
    std::unique_ptr<Scene> active_, persistent_;
    int buildDepth_ = 0;
    std::vector<Ref<Object>> buildRoots_;
    std::array<std::vector<std::function<void()>>, static_cast<size_t>(FrameStage::Count)> stages_;
    Engine* previous_ = nullptr;
};

// The first active component of type T in the loaded scenes (or any, with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Component* c : e->AllComponents()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (t && !c->gameObject()->destroyRequested() && (includeInactive || c->gameObject()->activeInHierarchy()))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Component* c : e->AllComponents()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (t && !c->gameObject()->destroyRequested() && (includeInactive || c->gameObject()->activeInHierarchy()))
            out.push_back(t);
    }
    return out;
}

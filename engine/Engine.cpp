/*
 * Runs the game loop: Step advances the clocks, then takes components through starts, updates,
 * routines and late updates, and ends with destruction and scene loading. Objects are owned by
 * scenes or parents, while the engine keeps raw component lists whose slots are nulled on removal
 * and closed up by Compact. Destroy and load requests made during a frame are queued, so running
 * callbacks do not lose the objects beneath them. BeginBuild and EndBuild bracket construction so
 * that Awake waits until the whole hierarchy exists.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
// The innermost live engine. Each engine remembers the one before it, so nested engines must be
// destroyed in reverse order of creation.
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineOptions options) : options_(options), previous_(gCurrent) {
    gCurrent = this;
    Time::Reset();
    Input::Reset();
    MainThread::Clear();
    Random::InitState(options_.seed);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    InstallModules();
}

Engine::~Engine() {
    // Teardown happens while this engine is still current, because component destructors look it
    // up to unregister themselves. Restoring the previous engine earlier would send those calls to
    // the wrong one.
    if (active_) TeardownScene(*active_);
    if (persistent_) TeardownScene(*persistent_);
    routines_.clear();
    active_.reset();
    persistent_.reset();
    MainThread::Clear();
    gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

void Engine::AddStage(FrameStage stage, std::function<void()> fn) {
    stages_[static_cast<size_t>(stage)].push_back(std::move(fn));
}

void Engine::Step(float dt) {
    Time::unscaledDeltaTime = dt;
    // With timeScale 0.5, a dt of 0.02 moves scaled time by 0.01 and unscaled time by the full
    // 0.02.
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime += dt;
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    Input::BeginFrame();
    MainThread::Pump(Time::unscaledTime);
    RunStarts();
    RunStage(FrameStage::UiEvents);
    RunUpdates(false);
    RunRoutines();
    RunStage(FrameStage::Tweens);
    RunUpdates(true);
    RunStage(FrameStage::CameraRig);
    // Destruction comes after the last callback stage, a requested scene replaces the old one
    // next, and Compact runs last to close the holes both leave.
    ProcessDestroys();
    ProcessSceneLoad();
    Compact();
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::RunFor(double seconds, float dt) {
    // The epsilon stops rounding in the summed clock from costing an extra frame when it lands
    // just short of the end. dt must be positive or the loop does not finish.
    double end = Time::unscaledTime + seconds - kTimeEpsilon;
    while (Time::unscaledTime < end) Step(dt);
}

void Engine::RunStage(FrameStage stage) {
    for (auto& fn : stages_[static_cast<size_t>(stage)]) fn();
}

void Engine::Register(Component* c) {
    // Storing its own position lets a component be removed later without searching the lists.
    c->engineIndex_ = components_.size();
    components_.push_back(c);
    if (c->hasUpdate_) {
        c->updateIndex_ = updaters_.size();
        updaters_.push_back(c);
    }
    if (c->hasLateUpdate_) {
        c->lateUpdateIndex_ = lateUpdaters_.size();
        lateUpdaters_.push_back(c);
    }
    pendingStart_.emplace_back(c);
}

void Engine::Unregister(Component* c) {
    size_t i = c->engineIndex_;
    if (i < components_.size() && components_[i] == c) {
        // Slots are nulled, not erased, because RunUpdates may be walking these lists by index.
        // The identity checks make a second call harmless, which matters because DestroyNow
        // unregisters a component and its destructor does so again.
        components_[i] = nullptr;
        componentHoles_ = true;
    }
    if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c) updaters_[c->updateIndex_] = nullptr;
    if (c->lateUpdateIndex_ < lateUpdaters_.size() && lateUpdaters_[c->lateUpdateIndex_] == c)
        lateUpdaters_[c->lateUpdateIndex_] = nullptr;
    c->engineIndex_ = c->updateIndex_ = c->lateUpdateIndex_ = static_cast<size_t>(-1);
}

void Engine::Compact() {
    if (!componentHoles_) return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        Component* c = components_[r];
        if (!c) continue;
        // Survivors keep their order and learn their new index: with A, null, B, the last moves
        // from 2 to 1. A stale index would make Unregister miss its slot.
        c->engineIndex_ = w;
        components_[w++] = c;
    }
    components_.resize(w);
    auto squeeze = [](std::vector<Component*>& list, size_t Component::*index) {
        size_t k = 0;
        for (Component* c : list)
            if (c) {
                c->*index = k;
                list[k++] = c;
            }
        list.resize(k);
    };
    squeeze(updaters_, &Component::updateIndex_);
    squeeze(lateUpdaters_, &Component::lateUpdateIndex_);
    componentHoles_ = false;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Nothing new and nothing switched on since the last pass: those still waiting (the
    // hidden faces, the closed panels) would only be looked at and put back again.
    if (pendingStart_.size() == waitingStarts_ && startsCheckedAt_ == activations_) return;
    // Taken before any Start runs, so an activation caused by a Start leaves the counters
    // different and the next frame looks again.
    const uint64_t seen = activations_;
    std::vector<Ref<Component>> batch;
    // Swapping first lets a Start add components to pendingStart_ without disturbing this loop;
    // they get their own Start next frame.
    batch.swap(pendingStart_);
    size_t waiting = 0;
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled() || c->object_->building_) {
            pendingStart_.push_back(ref);   // starts once it is active
            ++waiting;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Components added by those Starts come after the waiting ones and count as new.
    waitingStarts_ = waiting;
    startsCheckedAt_ = seen;
}

void Engine::RunUpdates(bool late) {
    // Only the components with something to do, in creation order; components added now
    // wait for the next frame.
    std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_) continue;
        Object* o = c->object_;
        if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::WarnOnce("routine-inactive", "StartRoutine: the owner is inactive; the routine does not run");
        return 0;
    }
    auto r = std::make_unique<Routine>(std::move(routine));
    // Begin returns true when the routine finishes without waiting. Nothing is stored then, and 0
    // means there is no handle to stop.
    if (r->Begin()) return 0;
    RoutineHandle id = nextRoutine_++;
    routines_.push_back({Ref<Component>(owner), owner, std::move(r), id});
    return id;
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle) r.ownerKey = nullptr, r.owner.reset();
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.ownerKey == owner) r.ownerKey = nullptr, r.owner.reset();
}

void Engine::RunRoutines() {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index access: a routine may start others, which appends to the list.
        Component* owner = routines_[i].owner.get();
        // A routine whose owner is found inactive is dropped, not paused, so it does not resume
        // when the object is shown again.
        if (!owner || !owner->gameObject()->activeInHierarchy() || owner->gameObject()->destroyRequested()) {
            routines_[i].owner.reset();
            continue;
        }
        Routine* r = routines_[i].routine.get();
        if (r->Tick()) routines_[i].owner.reset();
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& r) { return !r.owner; }),
                    routines_.end());
}

void Engine::QueueDestroy(Object* o) {
    std::vector<Object*> stack{o};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        // The whole subtree is flagged at once so it gets no further updates this frame, but just
        // the top object is queued because it owns the rest. Queuing an object twice is harmless:
        // the second Ref has expired by the time it is reached.
        cur->destroyRequested_ = true;
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
    destroyObjects_.emplace_back(o);
}

void Engine::QueueDestroy(Component* c) {
    c->destroyRequested_ = true;
    destroyComponents_.emplace_back(c);
}

void Engine::ProcessDestroys() {
    // OnDestroy handlers may destroy more; a bounded number of rounds keeps a cycle finite.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // The queue is moved out first so that handlers can add to a fresh one, which the next
        // round picks up. Anything left after 16 rounds waits for the next Step.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}


void Engine::DestroyNow(Component* c) {
    Object* o = c->object_;
    if (c->enabledCalled_) {
        // The flag is cleared before the callback so that a SetEnabled(false) inside OnDisable
        // cannot run it a second time.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    StopRoutinesOf(c);
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(Object* o) {
    // Callbacks first over the whole subtree, parents before children.
    std::vector<Object*> order{o};
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& ch : order[i]->children_) order.push_back(ch.get());
    // Two passes: the whole subtree gets OnDisable before the first OnDestroy, so a handler in the
    // second pass finds its relatives disabled but still allocated.
    for (Object* cur : order) {
        cur->destroyRequested_ = true;
        for (size_t i = 0; i < cur->components_.size(); ++i) {
            Component* c = cur->components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (Object* cur : order)
        for (size_t i = 0; i < cur->components_.size(); ++i) {
            Component* c = cur->components_[i].get();
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    Ref<Object> alive(o);
    // A callback may already have destroyed this object, in which case there is nothing left to
    // detach.
    if (!alive) return;
    std::unique_ptr<Object> owned;
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
        if (it != list.end()) {
            // Ownership leaves the list before the destructor runs, so code reached from the
            // destructor does not meet a half-destroyed entry or a list in the middle of an erase.
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (o->parent_) take(o->parent_->children_);
    else if (o->scene_) take(o->scene_->roots_);
    owned.reset();   // destructors unregister components and expire every Ref
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::NoteBuildRoot(Object* o) { buildRoots_.emplace_back(o); }

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    // Builds nest, and just the outermost end wakes objects: at depth 2 the first call returns
    // here and the second does the work.
    if (--buildDepth_ > 0) return;
    auto roots = std::move(buildRoots_);
    buildRoots_.clear();
    // Components held back by building_ are still in pendingStart_; without this note RunStarts
    // could take its early exit and leave them waiting.
    NoteActivation();
    for (auto& ref : roots) {
        Object* root = ref.get();
        if (!root) continue;
        std::vector<Object*> stack{root};
        while (!stack.empty()) {
            Object* cur = stack.back();
            stack.pop_back();
            // Flags are cleared under every root before any Awake, so an Awake that touches
            // another root finds it out of build mode and SetEnabled takes effect there.
            cur->building_ = false;
            for (auto& ch : cur->children_) stack.push_back(ch.get());
        }
    }
    for (auto& ref : roots)
        if (Object* root = ref.get()) Awaken(root);
}

void Engine::Awaken(Object* root) {
    if (!root->activeInHierarchy_) return;
    std::vector<Object*> kids;
    // Children wake before their parent. The pointers are copied because an Awake may add children
    // and reallocate the list being walked.
    for (auto& ch : root->children_) kids.push_back(ch.get());
    for (Object* ch : kids) Awaken(ch);
    Ref<Object> alive(root);
    // Size and alive are tested again each time round, since a callback can add components to this
    // object or destroy it.
    for (size_t i = 0; alive && i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (alive && c->enabled_ && !c->enabledCalled_ && root->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

Scene& Engine::RootSceneFor(Object*) {
    // Objects created before any scene is loaded get a placeholder scene, made on demand.
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -1);
    return *active_;
}

void Engine::MoveToPersistent(Object* root) {
    if (!root->scene_ || root->scene_ == persistent_.get()) return;
    auto& list = root->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
    // An object that is not in its scene's root list, such as a child, stays where it is.
    if (it == list.end()) return;
    auto owned = std::move(*it);
    list.erase(it);
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        // Descendants carry their own scene pointer, so the whole subtree is updated along with
        // the root.
        cur->scene_ = persistent_.get();
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
    persistent_->roots_.push_back(std::move(owned));
}

void Engine::TeardownScene(Scene& scene) {
    // Last created first, like a stack unwinding.
    while (!scene.roots_.empty()) {
        Object* o = scene.roots_.back().get();
        DestroyNow(o);
        // If the object is still at the back after DestroyNow, it is removed here so that the loop
        // makes progress.
        if (!scene.roots_.empty() && scene.roots_.back().get() == o) scene.roots_.pop_back();
    }
}

void Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneRegistry.size())) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // The load waits for the end of the frame, and a later request in the same frame replaces an
    // earlier one.
    pendingLoad_ = buildIndex;
}

void Engine::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    int index = *pendingLoad_;
    // Cleared before loading, so a request made while the new scene is being built survives and is
    // handled next frame.
    pendingLoad_.reset();
    LoadSceneNow(index);
}

void Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneRegistry.size())) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // The persistent scene is left alone, which is how objects passed to MoveToPersistent outlive
    // a load.
    if (active_) TeardownScene(*active_);
    Compact();
    // The new scene becomes active before its builder runs, so RootSceneFor gives new root objects
    // this scene and not the old one.
    active_ = std::make_unique<Scene>(sceneRegistry[buildIndex].name, buildIndex);
    BeginBuild();
    sceneRegistry[buildIndex].builder(*active_);
    EndBuild();
}

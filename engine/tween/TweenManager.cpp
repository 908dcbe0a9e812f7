#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/TweenNode.h"

namespace {
// Live managers; an engine finds its own by address. Entries leave with their manager,
// so a later engine at a reused address never meets a stale one.
std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers;
    return managers;
}
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) { Registry().push_back(this); }

TweenManager::~TweenManager() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Handles may outlive the engine: leave them pointing at killed, empty tweens.
    for (auto* list : {&active_, &pending_})
        for (auto& n : *list)
            if (!n->nested) n->Release();
}

void TweenManager::Install(Engine& engine) {
    auto manager = std::make_shared<TweenManager>(engine);
    engine.AddStage(FrameStage::Tweens, [manager] { manager->Update(); });
}

TweenManager* TweenManager::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (TweenManager* m : Registry())
        if (&m->engine_ == e) return m;
    return nullptr;
}

void TweenManager::Add(std::shared_ptr<TweenNode> node) {
    node->holdFrame = Time::frameCount;
    pending_.push_back(std::move(node));
}

bool TweenManager::IsLiveRoot(const TweenNode* n) { return !n->killed && !n->nested; }

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    ForEach([&](const std::shared_ptr<TweenNode>&) { ++count; });
    return count;
}

void TweenManager::Update() {
    if (!pending_.empty()) {
        active_.reserve(active_.size() + pending_.size());
        for (auto& n : pending_) active_.push_back(std::move(n));
        pending_.clear();
        dirty_ = true;   // some may have been killed or sequenced while queued
    }
    const long long frame = Time::frameCount;
    const double scaled = Time::deltaTime;
    const double unscaled = Time::unscaledDeltaTime;
    const size_t count = active_.size();   // anything made from here on waits in pending_
    for (size_t i = 0; i < count; ++i) {
        TweenNode* n = active_[i].get();
        if (n->killed || n->nested) {
            dirty_ = true;
            continue;
        }
        if (!n->LinksAlive()) {
            n->killed = true;   // target or owner gone: no callbacks, ever
            dirty_ = true;
            continue;
        }
        if (!n->playing || n->complete || n->holdFrame == frame) continue;
        n->Advance(n->unscaled ? unscaled : scaled);
        if (n->killed) dirty_ = true;
    }
    if (dirty_) Sweep();
}

void TweenManager::Sweep() {
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        auto& n = active_[r];
        if (IsLiveRoot(n.get())) {
            if (w != r) active_[w] = std::move(n);
            ++w;
        } else if (!n->nested) {
            n->Release();   // sequenced tweens belong to their sequence
        }
    }
    active_.resize(w);
}

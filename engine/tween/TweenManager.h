#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class Engine;
class TweenNode;

// Runs the tweens and delayed calls of one engine in FrameStage::Tweens. Each engine gets
// its own manager at start (tests make fresh engines); it dies with the engine, and every
// tween still alive then is killed, so handles held elsewhere turn inert.
// Nothing is added to or removed from the list while it is walked: new tweens wait in a
// queue and take their first step in the frame after they were made (so a 0.6 s delayed
// call made at time T runs in the frame of T + 0.6); kills only mark, and are swept.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Hooks a new manager into the engine's tween stage (Engine::InstallModules).
    static void Install(Engine& engine);
    // The manager of the current engine, or null when there is none.
    static TweenManager* Current();

    void Add(std::shared_ptr<TweenNode> node);
    // One frame: every playing root tween advances by its scaled or unscaled frame time.
    void Update();

    // Every live root tween (not killed, not inside a sequence), in creation order.
    template <class F>
    void ForEach(F&& fn) const {
        for (auto* list : {&active_, &pending_})
            for (size_t i = 0; i < list->size(); ++i) {
                const std::shared_ptr<TweenNode>& n = (*list)[i];
                if (IsLiveRoot(n.get())) fn(n);
            }
    }
    size_t ActiveCount() const;
    Engine& engine() const { return engine_; }

private:
    static bool IsLiveRoot(const TweenNode* n);
    void Sweep();

    Engine& engine_;
    std::vector<std::shared_ptr<TweenNode>> active_, pending_;
    bool dirty_ = false;
};

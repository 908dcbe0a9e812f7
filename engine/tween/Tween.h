#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenLink.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/ValueTween.h"

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                                   std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                                   std::is_same_v<T, glm::quat>;

// A handle to a tween, a sequence or a delayed call; see engine/tween/Tweens.h for the API
// as a whole. Handles are cheap to copy and stay safe after the tween ends: a handle to a
// finished, killed or never-made tween answers IsActive() false and ignores every call.
// Settings return the handle, so calls chain:
//   Tween::To(getter, setter, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenNode> node) : node_(std::move(node)) {}

    // --- making tweens (they start in the next frame; see TweenManager) ---

    // The generic tween of a float, vec2, vec3, vec4 (Color) or quat from its current value
    // (read when the tween starts) to endValue over `duration` seconds.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        static_assert(kTweenable<T>, "Tween::To drives float, glm::vec2, glm::vec3, glm::vec4 (Color) or glm::quat");
        return Adopt(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                                     duration > 0 ? duration : 0.0));
    }
    // The same, tied to a target: the getter and setter are never called once it is gone,
    // so they may capture it by pointer. UI wrappers (fill amount, colour, fade) use this.
    template <class T>
    static Tween To(TweenLink target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return To<T>(std::move(getter), std::move(setter), endValue, duration).SetTarget(target);
    }
    // A float from `from` to `to` handed to onValue every step (no property behind it).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // An empty sequence to Append to; it plays when its first frame comes.
    static Tween Sequence();
    // Runs `callback` after `seconds` of scaled (or unscaled) time, unless `owner` dies first.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false,
                             TweenLink owner = {});
    // A pointer where `unscaled` belongs is a mistake (it would convert to true).
    template <class P>
    static Tween DelayedCall(float, std::function<void()>, P*, TweenLink = {}) = delete;
    // Hands a new node to the current engine's manager; an empty handle when there is none.
    static Tween Adopt(std::shared_ptr<TweenNode> node);

    // --- settings ---

    Tween SetEase(Ease ease) const;
    Tween SetEase(EaseFunction curve) const;
    Tween SetDelay(float seconds) const;
    // loops: 1 plays once, -1 loops for ever (until killed).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true: advance in unscaled time, so a time scale of 0 does not stop it.
    Tween SetUpdate(bool unscaledTime) const;
    // The end value is an offset from the start value (a rotation applied after it).
    Tween SetRelative(bool relative = true) const;
    Tween SetId(std::string id) const;
    Tween SetTarget(TweenLink target) const;
    // Ties the tween to something else that must live for it to run (e.g. the component
    // whose callbacks it calls); Tweens::Kill(owner) finds it too.
    Tween SetOwner(TweenLink owner) const;
    // false keeps the tween after it completes, to Restart it later; kill it when done.
    Tween SetAutoKill(bool autoKill) const;
    Tween OnStart(std::function<void()> fn) const;   // once, when it first plays after its delay
    Tween OnUpdate(std::function<void()> fn) const;  // every step it advances
    Tween OnStepComplete(std::function<void()> fn) const;   // at the end of every loop
    Tween OnComplete(std::function<void()> fn) const;
    // Starts from `value` instead of the value read when it starts; T must match the tween.
    template <class T>
    Tween ChangeStartValue(const T& value) const {
        if (auto* v = node_ ? dynamic_cast<ValueTween<T>*>(node_.get()) : nullptr) v->ChangeStartValue(value);
        else WarnStartType();
        return *this;
    }

    // --- sequences (ignored with a warning on other tweens) ---

    Tween Append(const Tween& tween) const;   // after everything so far
    Tween Join(const Tween& tween) const;     // together with the last one added
    Tween Insert(float atSeconds, const Tween& tween) const;
    Tween AppendInterval(float seconds) const;
    Tween PrependInterval(float seconds) const;
    Tween AppendCallback(std::function<void()> fn) const;
    Tween InsertCallback(float atSeconds, std::function<void()> fn) const;

    // --- control (no-ops on empty, killed and sequenced handles) ---

    void Play() const;
    void Pause() const;
    void TogglePause() const;
    // From the start values again (delay included unless told otherwise); needs a tween that
    // has not been killed, so restartable tweens set SetAutoKill(false).
    void Restart(bool includeDelay = true) const;
    // Back to the start values, paused.
    void Rewind() const;
    // Jumps to the end values and fires OnComplete; a sequence's inner callbacks only when asked.
    void Complete(bool withCallbacks = false) const;
    // Stops it for good; with complete, jumps to the end and fires OnComplete first.
    void Kill(bool complete = false) const;

    // --- queries ---

    bool IsActive() const;     // alive: not killed, target and owner living
    bool IsPlaying() const;    // active, not paused, not complete
    bool IsComplete() const;   // reached its end (answers true after it was auto-killed)
    bool IsSequence() const { return node_ && node_->IsSequence(); }
    float Elapsed() const;     // seconds played, loops included, delay excluded
    float Duration(bool includeLoops = true) const;   // infinity for endless loops
    int CompletedLoops() const;
    const std::string& Id() const;
    TweenNode* node() const { return node_.get(); }
    void Reset() { node_.reset(); }
    bool operator==(const Tween& other) const { return node_ == other.node_; }

private:
    bool Controllable(const char* what) const;
    bool AddToSequence(int op, const Tween* child, double at, std::function<void()> fn) const;
    static void WarnStartType();

    std::shared_ptr<TweenNode> node_;
};

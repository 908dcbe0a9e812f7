#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// What an authored tween animates. The transform kinds are built here; the UI kinds need
// the UI module, which registers a builder for them (TweenAnimation::RegisterKind).
enum class TweenKind { Move, LocalMove, Scale, Rotate, LocalRotate, Fade, FillAmount, Color, Count };

// An authored tween on an object (a pop-in, a kick, a banner opening), played, paused or
// restarted by its id. `from` and `to` hold: xyz for the transform kinds (Euler degrees for
// the rotations), x for Fade and FillAmount, rgba for Color. The tween stays after it ends
// (it is not auto-killed), so Restart replays it from its start values; it dies with the
// component. Several animations on one object are told apart by id:
//   badge->RestartById("Appear");                 // the "Appear" ones on the badge's object
//   TweenAnimation::PauseAllById("Spray");        // every "Spray" animation
class TweenAnimation : public Component {
public:
    std::string id;
    TweenKind kind = TweenKind::Scale;
    bool useFrom = false;          // start at `from` rather than the current value
    glm::vec4 from{0, 0, 0, 1};
    glm::vec4 to{1, 1, 1, 1};
    float duration = 1;            // seconds
    Ease ease = kDefaultEase;
    EaseFunction curve;            // an authored curve; overrides `ease` when set
    float delay = 0;               // seconds
    int loops = 1;                 // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;         // `to` is an offset from the start value
    bool unscaled = false;         // run in unscaled time
    bool autoPlay = true;          // play when the component starts

    // This animation. Play makes the tween if needed and resumes it; a finished one needs Restart.
    void Play();
    void Pause();
    void Restart();
    void Rewind();
    void Complete();
    void Kill();
    // The animations with this id on this component's object.
    void PlayById(std::string_view animationId);
    void RestartById(std::string_view animationId);
    void PauseById(std::string_view animationId);
    // Every animation with this id in the loaded scenes (active or not).
    static void PlayAllById(std::string_view animationId);
    static void RestartAllById(std::string_view animationId);
    static void PauseAllById(std::string_view animationId);

    // The running tween; empty until the animation first plays.
    const Tween& tween() const { return tween_; }
    bool IsPlaying() const { return tween_.IsPlaying(); }

    // Builds the bare tween of a kind the tween module cannot build itself (a UI kind) from
    // the animation's fields: its kind, `to` and `duration`; delay, ease, loops, id, `from`
    // and ownership are applied afterwards. Return an empty Tween when the object lacks what
    // the kind needs. The builder should tie the tween to what it animates (SetTarget).
    using KindBuilder = std::function<Tween(TweenAnimation& animation)>;
    static void RegisterKind(TweenKind kind, KindBuilder builder);
    static std::string_view KindName(TweenKind kind);

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TweenAnimation"; }

private:
    bool Build();
    void Validate();
    void ApplyFrom();
    template <class F>
    static void ForEachWithId(std::string_view animationId, F&& fn);

    Tween tween_;
    bool validated_ = false;
};

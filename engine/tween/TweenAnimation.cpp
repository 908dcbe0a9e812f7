/*
 * Turns a component's authored fields into a live tween and steers it through the tween_ handle.
 * Play and Restart build when that handle is inactive: Build checks the fields, picks a factory by
 * kind, then puts the shared settings and the optional start value on the result. The functions
 * that take an id only select components and forward to the same per-instance methods. Builders
 * for the UI kinds sit in one table shared by all animations, so a kind must be registered before
 * an animation of it is built.
 */
#include "engine/tween/TweenAnimation.h"

#include <array>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
// The table is a function-local static, made on first use, so a registration that runs during
// static initialisation finds it ready. An empty slot means that the kind has no builder.
std::array<TweenAnimation::KindBuilder, static_cast<size_t>(TweenKind::Count)>& Builders() {
    static std::array<TweenAnimation::KindBuilder, static_cast<size_t>(TweenKind::Count)> builders;
    return builders;
}

// Indexed by the enum's value, so the order must follow TweenKind. A kind added without a name
// here would compile and yield an empty name.
constexpr std::array<std::string_view, static_cast<size_t>(TweenKind::Count)> kKindNames = {
    "Move", "LocalMove", "Scale", "Rotate", "LocalRotate", "Fade", "FillAmount", "Color"};

glm::vec3 Xyz(const glm::vec4& v) { return {v.x, v.y, v.z}; }
}  // namespace

void TweenAnimation::RegisterKind(TweenKind kind, KindBuilder builder) {
    auto i = static_cast<size_t>(kind);
    // An out-of-range kind, Count included, is ignored. A second registration replaces the first.
    if (i < Builders().size()) Builders()[i] = std::move(builder);
}

std::string_view TweenAnimation::KindName(TweenKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : std::string_view("Count");
}

void TweenAnimation::Validate() {
    // Authored values are checked once, when the animation is first built (fields are
    // filled in after AddComponent, so Awake is too early).
    if (validated_) return;
    // Set before the checks and not cleared by Kill, so values edited after the first build are
    // not checked again.
    validated_ = true;
    std::string where = "TweenAnimation \"" + id + "\" on " + gameObject()->Path();
    if (duration < 0) {
        Log::Warning(where + ": duration " + std::to_string(duration) + " is negative; set it to 0 or more");
        duration = 0;
    }
    if (delay < 0) {
        Log::Warning(where + ": delay " + std::to_string(delay) + " is negative; set it to 0 or more");
        delay = 0;
    }
    if (loops == 0 || loops < -1) {
        Log::Warning(where + ": loops " + std::to_string(loops) + " is not a count; use 1 or more, or -1 for endless");
        // 0 becomes a single run, while -3 becomes endless (-1).
        loops = loops == 0 ? 1 : -1;
    }
}

void TweenAnimation::Start() {
    // A tween already made before Start is left alone; calling Play here would resume one that had
    // been paused.
    if (autoPlay && !tween_.IsActive()) Play();
}

void TweenAnimation::OnDestroy() { Kill(); }

// Replaces tween_ with a fresh tween made from the current fields. On false the handle stays
// inactive, so the next Play or Restart tries again.
bool TweenAnimation::Build() {
    Validate();
    tween_.Kill();
    Transform& tr = transform();
    Tween t;
    switch (kind) {
    case TweenKind::Move: t = Tweens::Move(tr, Xyz(to), duration); break;
    case TweenKind::LocalMove: t = Tweens::LocalMove(tr, Xyz(to), duration); break;
    case TweenKind::Scale: t = Tweens::Scale(tr, Xyz(to), duration); break;
    case TweenKind::Rotate: t = Tweens::Rotate(tr, Xyz(to), duration); break;
    case TweenKind::LocalRotate: t = Tweens::LocalRotate(tr, Xyz(to), duration); break;
    // Fade, FillAmount and Color come here. Count does too, but fails the bounds check and ends in
    // the warning.
    default: {
        auto i = static_cast<size_t>(kind);
        if (i < Builders().size() && Builders()[i]) {
            t = Builders()[i](*this);
        } else {
            // The key holds the kind but not the id, so animations that lack the same builder
            // share one warning.
            Log::WarnOnce(std::string("tween-anim-kind-") + std::string(KindName(kind)),
                          "TweenAnimation \"" + id + "\" on " + gameObject()->Path() + ": kind " +
                              std::string(KindName(kind)) + " has no builder; the UI module registers it");
        }
    }
    }
    tween_ = t;
    if (!tween_.IsActive()) return false;
    if (curve) tween_.SetEase(curve);
    else tween_.SetEase(ease);
    // The owner link ends the tween with this component even when its target is something else.
    // Auto-kill is off so that a finished tween stays active and Restart can replay it.
    tween_.SetDelay(delay).SetLoops(loops, loopType).SetRelative(relative).SetUpdate(unscaled).SetId(id)
        .SetOwner(this).SetAutoKill(false);
    ApplyFrom();
    return true;
}

// The argument type follows what each kind tweens: vec3 for positions and scale, a quaternion for
// rotations (Tweens::Rotate works on quaternions), a float for Fade and FillAmount, vec4 for
// Color.
void TweenAnimation::ApplyFrom() {
    if (!useFrom) return;
    switch (kind) {
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Scale: tween_.ChangeStartValue(Xyz(from)); break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: tween_.ChangeStartValue(Transform::Euler(Xyz(from))); break;
    case TweenKind::Fade:
    case TweenKind::FillAmount: tween_.ChangeStartValue(from.x); break;
    case TweenKind::Color: tween_.ChangeStartValue(from); break;
    case TweenKind::Count: break;
    }
}

void TweenAnimation::Play() {
    if (!tween_.IsActive()) {
        // A new tween is already playing, so no Play call has to follow.
        Build();
        return;
    }
    tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    // A tween killed from outside (Tweens::Kill on the object) is made afresh.
    if (!tween_.IsActive()) Build();
    else tween_.Restart();
}

void TweenAnimation::Rewind() { tween_.Rewind(); }
void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::Kill() {
    tween_.Kill();
    tween_.Reset();
}

// Includes this component itself if its id matches. An empty id matches animations whose id is
// empty, whereas Tweens::Play with an empty id matches nothing.
void TweenAnimation::PlayById(std::string_view animationId) {
    for (auto* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == animationId) a->Play();
}
void TweenAnimation::RestartById(std::string_view animationId) {
    for (auto* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == animationId) a->Restart();
}
void TweenAnimation::PauseById(std::string_view animationId) {
    for (auto* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == animationId) a->Pause();
}

// The template can be defined in the .cpp because it is private and its callers are the three
// functions below.
template <class F>
void TweenAnimation::ForEachWithId(std::string_view animationId, F&& fn) {
    for (auto* a : FindObjectsOfType<TweenAnimation>(true))
        if (a->id == animationId) fn(*a);
}

void TweenAnimation::PlayAllById(std::string_view animationId) {
    ForEachWithId(animationId, [](TweenAnimation& a) { a.Play(); });
}
void TweenAnimation::RestartAllById(std::string_view animationId) {
    ForEachWithId(animationId, [](TweenAnimation& a) { a.Restart(); });
}
void TweenAnimation::PauseAllById(std::string_view animationId) {
    ForEachWithId(animationId, [](TweenAnimation& a) { a.Pause(); });
}

/*
 * Moves one tween through its delay, loops and completion, either forward with callbacks (Advance)
 * or by a silent jump (SetTime). Both turn elapsed time into a loop index and a position and pass
 * them to the virtual Render, after EnsureStarted has run Startup once. The fields elapsed,
 * completedLoops, delayDone and complete describe one moment together and must change together. A
 * hook can kill the tween, so Dead is checked again before work goes on after one.
 */
#include "engine/tween/TweenNode.h"

#include <cmath>

#include "engine/Time.h"

namespace {
// Caps the loops one step may run, so a tiny endless loop cannot stall a frame.
constexpr int kMaxLoopsPerStep = 10000;
// Id returns a reference, so the empty case needs a string that outlives the call.
const std::string kNoId;
}  // namespace

TweenNode::Extras& TweenNode::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

void TweenNode::SetTarget(TweenLink link) {
    target_ = std::move(link);
    // Caches whether either link is set, so LinksAlive can skip both for unlinked tweens. Both
    // setters must refresh it.
    linked_ = target_.IsSet() || owner_.IsSet();
}

void TweenNode::SetOwner(TweenLink link) {
    owner_ = std::move(link);
    linked_ = target_.IsSet() || owner_.IsSet();
}

void TweenNode::SetId(std::string id) {
    // Clearing an id that was never set does not allocate the side block.
    if (!id.empty() || extras_) extras().id = std::move(id);
}

const std::string& TweenNode::Id() const { return extras_ ? extras_->id : kNoId; }

void TweenNode::SetCustomEase(EaseFunction curve) {
    hasCustomEase_ = static_cast<bool>(curve);
    if (hasCustomEase_ || extras_) extras().customEase = std::move(curve);
}

void TweenNode::SetHook(Hook hook, std::function<void()> fn) {
    // The mask mirrors which hooks are set, so a step can test for one without touching the side
    // block.
    unsigned bit = 1u << static_cast<unsigned>(hook);
    if (fn) hookMask_ |= bit;
    else hookMask_ &= ~bit;
    if (fn || extras_) extras().hooks[static_cast<unsigned>(hook)] = std::move(fn);
}

bool TweenNode::Fire(Hook h) {
    if (Has(h)) {
        auto i = static_cast<unsigned>(h);
        if (std::function<void()> fn = std::move(extras_->hooks[i])) {
            // Held here while it runs, so a hook that sets a new one does not destroy itself.
            extras_->hooks[i] = nullptr;
            fn();
            // Put back only if the hook did not release the node, clear itself or install a
            // successor.
            if (extras_ && Has(h) && !extras_->hooks[i]) extras_->hooks[i] = std::move(fn);
        }
    }
    return !Dead();
}

float TweenNode::Progress(double pos, int loopIndex) const {
    float x = duration > kTimeEpsilon ? static_cast<float>(pos / duration) : 1.0f;
    if (x > 1) x = 1;
    if (x < 0) x = 0;
    // Odd loops of a yoyo run backwards: with duration 2, position 0.5 in loop 1 gives 0.25,
    // turned to 0.75 before easing.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) x = 1 - x;
    return hasCustomEase_ ? extras_->customEase(x) : EaseValue(ease, x);
}

double TweenNode::Span() {
    Prepare();
    // Prepare comes first because a sequence sets its duration there. Delay 0.5, duration 2 and 3
    // loops give 6.5; endless gives 2.5.
    return delay + duration * (loops < 0 ? 1 : loops);
}

bool TweenNode::EnsureStarted(bool fireOnStart) {
    if (started) return true;
    if (Dead() || !Startup()) {
        // Only a root is marked killed; a nested child is left to its sequence.
        if (!nested) killed = true;
        return false;
    }
    started = true;
    return fireOnStart ? Fire(Hook::Start) : true;
}

void TweenNode::Advance(double dt) {
    if (complete || Dead()) return;
    double t = elapsed + dt;
    if (!delayDone) {
        if (t < delay - kTimeEpsilon) {
            elapsed = t;
            return;
        }
        delayDone = true;
    }
    if (!started && !EnsureStarted(true)) return;
    for (int guard = 0;; ++guard) {
        // With delay 0.5, duration 1 and t = 2.7, the passes see 2.2, 1.2 and 0.2: two loops end
        // and the third is shown at 0.2, so no time is lost.
        double pos = t - (delay + completedLoops * duration);
        if (duration > kTimeEpsilon && pos < duration - kTimeEpsilon) {
            elapsed = t;
            Render(pos, completedLoops, true);
            if (Has(Hook::Update) && !Dead()) Fire(Hook::Update);
            return;
        }
        // This loop ends within the step.
        Render(duration, completedLoops, true);
        if (Dead()) return;
        ++completedLoops;
        if (loops >= 0 && completedLoops >= loops) {
            elapsed = delay + duration * loops;
            complete = true;
            // The chain stops as soon as a hook kills the tween, so later hooks do not run.
            if (Fire(Hook::Update) && Fire(Hook::StepComplete)) Fire(Hook::Complete);
            if (autoKill && !nested) killed = true;
            return;
        }
        if (!Fire(Hook::StepComplete)) return;
        BeginLoop(completedLoops);
        if (Dead()) return;
        if (duration <= kTimeEpsilon || guard >= kMaxLoopsPerStep) {
            // Zero-length endless loops run once per step; the rest of a huge step is dropped.
            elapsed = delay + duration * completedLoops;
            return;
        }
    }
}

void TweenNode::SetTime(double t) {
    if (Dead()) return;
    if (t < 0) t = 0;
    elapsed = t;
    if (t < delay - kTimeEpsilon) {
        delayDone = false;
        completedLoops = 0;
        complete = false;
        // A tween that has not started has no start value to show yet.
        if (started) Render(0, 0, false);
        return;
    }
    delayDone = true;
    if (!EnsureStarted(false)) return;
    double a = t - delay;
    if (loops >= 0 && a >= duration * loops - kTimeEpsilon) {
        completedLoops = loops;
        complete = true;
        // Renders the last loop's index, not the count: a yoyo of 2 loops ends in loop 1, back at
        // its start value.
        Render(duration, loops > 0 ? loops - 1 : 0, false);
        return;
    }
    int index = duration > kTimeEpsilon ? static_cast<int>(std::floor(a / duration)) : 0;
    completedLoops = index;
    complete = false;
    Render(a - index * duration, index, false);
}

void TweenNode::Restart(bool includeDelay) {
    if (Dead()) return;
    if (started) SetTime(0);
    // Without the delay, time begins at its end, so the next Advance passes the delay check at
    // once.
    elapsed = includeDelay ? 0 : delay;
    delayDone = false;
    completedLoops = 0;
    complete = false;
    playing = true;
    holdFrame = Time::frameCount;
}

void TweenNode::Complete(bool withCallbacks) {
    if (complete || Dead()) return;
    if (loops >= 0 && withCallbacks) {
        // The extra epsilon keeps rounding from leaving the last loop just short of its end.
        Advance(Span() - elapsed + kTimeEpsilon);
        return;
    }
    if (loops >= 0) {
        SetTime(Span());
    } else {
        // Endless: the end of the loop under way.
        delayDone = true;
        if (!EnsureStarted(false)) return;
        Render(duration, completedLoops, withCallbacks);
    }
    if (Dead()) return;
    complete = true;
    // Fires even when withCallbacks is false; that path skipped only the Start, Update and
    // StepComplete hooks.
    Fire(Hook::Complete);
    if (autoKill && !nested) killed = true;
}

void TweenNode::Release() {
    killed = true;
    // The mask and the ease flag must be cleared along with the side block, since Fire and
    // Progress rely on them before reading it.
    hookMask_ = 0;
    hasCustomEase_ = false;
    linked_ = false;
    extras_.reset();
    target_.Reset();
    owner_.Reset();
}

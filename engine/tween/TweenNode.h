#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenLink.h"

// How a looping tween repeats: from its start again, or back and forth.
enum class LoopType { Restart, Yoyo };

// One tween of the engine: a value tween, a sequence, or a bare timer (delayed calls,
// sequence callbacks). Internal to the tween module; game code holds a Tween handle.
// Time is kept in double seconds since the tween first played, its delay included, so
// the leftover of a finished step carries into the next loop or sequence child.
// The fields a step reads come first and the rarely used ones live in a side block, so
// a frame over thousands of tweens touches little memory.
class TweenNode {
public:
    explicit TweenNode(double seconds = 0) : duration(seconds) {}
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    enum class Hook : unsigned char { Start, Update, StepComplete, Complete };

    // --- state and settings read every step ---
    double elapsed = 0;    // since first play, delay included
    double duration = 0;   // one loop, seconds
    double delay = 0;
    long long holdFrame = -1;   // created or restarted in this frame: first step next frame
    TweenNode* parent = nullptr;
    int loops = 1;         // -1: endless
    int completedLoops = 0;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool killed = false;
    bool playing = true;
    bool complete = false;
    bool started = false;     // start values captured, OnStart fired
    bool delayDone = false;
    bool nested = false;      // a child of a sequence, driven by it
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;     // killed on completion; off for restartable (authored) tweens

    bool LinksAlive() const { return !linked_ || (target_.Alive() && owner_.Alive()); }
    // Killed, its target or owner gone, or its sequence dead: it must not touch anything.
    bool Dead() const { return killed || !LinksAlive() || (parent && parent->Dead()); }

    // --- settings kept aside ---
    void SetTarget(TweenLink link);
    void SetOwner(TweenLink link);
    const TweenLink& Target() const { return target_; }
    const TweenLink& Owner() const { return owner_; }
    void SetId(std::string id);
    const std::string& Id() const;
    void SetCustomEase(EaseFunction curve);
    void SetHook(Hook hook, std::function<void()> fn);

    // Forward by dt seconds, firing callbacks on the way.
    void Advance(double dt);
    // Jumps to `t` seconds since first play without callbacks (rewinds, silent completion).
    void SetTime(double t);
    void Restart(bool includeDelay);
    void Complete(bool withCallbacks);
    // Delay plus every loop; one loop when endless.
    double Span();
    // Sequences compute their length from their children here.
    virtual void Prepare() {}
    virtual bool IsSequence() const { return false; }
    // Drops closures and links once the manager has swept the tween.
    virtual void Release();

protected:
    // Captures start values the first time the tween plays; false when its target is gone.
    virtual bool Startup() { return true; }
    // Shows loop `loopIndex` at `pos` seconds into it; `fire` lets sequences run callbacks.
    // Called only right after a Dead() check, so the target is known to live.
    virtual void Render(double pos, int loopIndex, bool fire) {
        (void)pos, (void)loopIndex, (void)fire;
    }
    // Loop `loopIndex` (1 or more) is about to begin.
    virtual void BeginLoop(int loopIndex) { (void)loopIndex; }
    // Eased progress of loop `loopIndex` at `pos`; yoyo loops run backwards.
    float Progress(double pos, int loopIndex) const;

private:
    struct Extras {
        std::string id;
        EaseFunction customEase;
        std::function<void()> hooks[4];
    };
    Extras& extras();
    bool Has(Hook h) const { return hookMask_ & (1u << static_cast<unsigned>(h)); }
    // Runs a hook; false when the tween died in it.
    bool Fire(Hook h);
    bool EnsureStarted(bool fireOnStart);

    bool linked_ = false;
    bool hasCustomEase_ = false;
    unsigned char hookMask_ = 0;
    TweenLink target_, owner_;
    std::unique_ptr<Extras> extras_;
};

/*
 * Starts a named or default clip and steps it once per LateUpdate. Both Play overloads end in
 * Begin, which resets the clock and rebuilds the binding. Advance then moves the clock, writes the
 * sampled pose and runs the events passed on the way. Stop only drops the clip and its clock, so
 * the last pose written stays on the tree.
 */
#include "engine/anim/Animation.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    clips_[name] = std::move(c);
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool Animation::Play() {
    if (!clip) {
        std::string where = gameObject() ? gameObject()->Path() : std::string("?");
        Log::WarnOnce("animation-noclip:" + where, "Animation on '" + where + "': Play() without a default clip; set clip");
        return false;
    }
    return Begin(clip, clip->name);
}

bool Animation::Play(const std::string& name) {
    auto c = GetClip(name);
    if (!c) {
        std::string where = gameObject() ? gameObject()->Path() : std::string("?");
        Log::WarnOnce("animation-clip:" + where + ":" + name,
                      "Animation on '" + where + "': no clip \"" + name + "\"; add it with AddClip");
        return false;
    }
    return Begin(c, name);
}

bool Animation::Begin(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!gameObject()) return false;
    playing_ = std::move(c);
    playingName_ = name;
    time_ = 0;
    justStarted_ = true;
    // Bases are taken now, so axes the clip leaves alone keep today's values.
    binding_.Clear();
    binding_.AddClip(*gameObject(), *playing_);
    return true;
}

void Animation::Stop() {
    playing_.reset();
    playingName_.clear();
    time_ = 0;
}

void Animation::Advance(float dt) {
    if (!playing_ || !gameObject()) return;
    // Holds the clip, and with it the events that due points into, while callbacks stop playback
    // or start another clip.
    std::shared_ptr<AnimationClip> c = playing_;
    Ref<Animation> self(this);
    float before = time_;
    bool includeFrom = justStarted_;
    justStarted_ = false;
    time_ += dt * speed;
    bool finished = !c->loop && time_ >= c->length - 1e-5f;
    // Puts an overshoot back on the last frame: with length 1 and steps of 0.3, the fourth step
    // reaches 1.2 and is sampled at 1.
    if (finished) time_ = c->length;
    binding_.Sample(c.get(), c->WrapTime(time_), pose_);
    binding_.Apply(pose_);
    std::vector<const AnimationClip::Event*> due;
    c->ForEachEventBetween(before, time_, includeFrom, [&](const AnimationClip::Event& e) { due.push_back(&e); });
    Object* obj = gameObject();
    for (const auto* e : due) {
        if (!self) return;
        if (e->callback) e->callback(*obj);
    }
    // A callback may have played the same clip again, which puts time_ back to 0; for a clip of
    // positive length the time test leaves that new run going.
    if (self && finished && playing_ == c && time_ >= c->length) Stop();
}

void Animation::Start() {
    if (playAutomatically && clip && !playing_) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::LateUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

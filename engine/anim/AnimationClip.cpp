/*
 * Builds clips from keys and samples them onto an object tree. Key and SetCurve both go through
 * TrackFor, which keeps one track per path and property, and both stretch length to cover what
 * they add. SampleAnimation maps the time with WrapTime, then handles each track in turn: find the
 * target, read its present value, replace the keyed axes and write it back.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Transform.h"

AnimationClip::AnimationClip(std::string n, float len, bool lp) : name(std::move(n)), length(len), loop(lp) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

// Finds the track or appends an empty one. The version goes up only for a new track, so more keys
// on an existing track do not signal a rebuild. The reference points into tracks_ and may dangle
// once another track is added, so use it at once.
AnimationClip::Track& AnimationClip::TrackFor(const std::string& path, ClipProperty property) {
    for (Track& t : tracks_)
        if (t.path == path && t.property == property) return t;
    tracks_.push_back({path, property, {}});
    ++version_;
    return tracks_.back();
}

const AnimationClip::Track* AnimationClip::FindTrack(const std::string& path, ClipProperty property) const {
    for (const Track& t : tracks_)
        if (t.path == path && t.property == property) return &t;
    return nullptr;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, ClipProperty property, int axis, AnimationCurve curve) {
    if (axis < 0 || axis > 2) return *this;
    // The duration has to be read before the next line moves the curve away.
    length = std::max(length, curve.duration());
    TrackFor(path, property).curves[axis] = std::move(curve);
    return *this;
}

AnimationClip& AnimationClip::Key(const std::string& path, ClipProperty property, float time, const glm::vec3& value,
                                  Interpolation interpolation) {
    Track& t = TrackFor(path, property);
    // All three axes get a key, so this property no longer keeps any axis at the object's own
    // value.
    for (int i = 0; i < 3; ++i) t.curves[i].AddKey(time, value[i], interpolation);
    length = std::max(length, time);
    return *this;
}

AnimationClip& AnimationClip::KeyPosition(const std::string& path, float time, const glm::vec3& value,
                                          Interpolation interpolation) {
    return Key(path, ClipProperty::LocalPosition, time, value, interpolation);
}

AnimationClip& AnimationClip::KeyRotation(const std::string& path, float time, const glm::vec3& eulerDegrees,
                                          Interpolation interpolation) {
    return Key(path, ClipProperty::LocalEulerAngles, time, eulerDegrees, interpolation);
}

AnimationClip& AnimationClip::KeyScale(const std::string& path, float time, const glm::vec3& value,
                                       Interpolation interpolation) {
    return Key(path, ClipProperty::LocalScale, time, value, interpolation);
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(Object&)> callback, std::string eventName) {
    events_.push_back({time, std::move(callback), std::move(eventName)});
    return *this;
}

// A looping clip of length 2 maps 5 to 1, and -0.5 to 1.5 because fmod keeps the sign of its
// input. Exactly 2 maps to 0, whereas a clip that does not loop stays at 2, its last frame.
float AnimationClip::WrapTime(float time) const {
    if (length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0f, length);
    float t = std::fmod(time, length);
    return t < 0 ? t + length : t;
}

void AnimationClip::SampleAnimation(Object& root, float time) const {
    float t = WrapTime(time);
    for (const Track& track : tracks_) {
        Object* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        Transform& tr = target->transform;
        // Starts from the present value, so an axis with an empty curve is written back as it was
        // read. For rotation that means going through Euler angles and rebuilding the whole
        // quaternion from all three.
        glm::vec3 current = track.property == ClipProperty::LocalPosition    ? tr.localPosition
                            : track.property == ClipProperty::LocalScale     ? tr.localScale
                                                                             : tr.LocalEulerAngles();
        for (int i = 0; i < 3; ++i)
            if (!track.curves[i].empty()) current[i] = track.curves[i].Evaluate(t);
        switch (track.property) {
            case ClipProperty::LocalPosition: tr.localPosition = current; break;
            case ClipProperty::LocalScale: tr.localScale = current; break;
            case ClipProperty::LocalEulerAngles: tr.localRotation = Transform::Euler(current); break;
        }
    }
}

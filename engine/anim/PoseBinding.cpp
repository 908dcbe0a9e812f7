/*
 * Records the transform values that clips animate as channels, and turns a clip and a time into a
 * pose with one value per channel. AddClip must come first, as it fixes the channel order that
 * Sample, Blend and Apply share by index. Sample reads curves through a cached channel-to-track
 * map, Blend mixes two poses, and Apply writes one to the objects.
 */
#include "engine/anim/PoseBinding.h"

#include "engine/Object.h"
#include "engine/Transform.h"

void PoseBinding::Clear() {
    channels_.clear();
    maps_.clear();
}

void PoseBinding::AddClip(Object& root, const AnimationClip& clip) {
    for (const auto& track : clip.tracks()) {
        bool known = false;
        for (const Channel& c : channels_)
            if (c.path == track.path && c.property == track.property) known = true;
        if (known) continue;
        // A path that finds no object still gets a channel, with an empty target and zero base, so
        // later clips with the same track do not search again.
        Channel c{track.path, track.property, {}, glm::vec3(0), glm::quat(1, 0, 0, 0)};
        Object* target = track.path.empty() ? &root : root.Find(track.path);
        if (target) {
            c.target = Ref<Object>(target);
            const Transform& t = target->transform;
            switch (track.property) {
                case ClipProperty::LocalPosition: c.base = t.localPosition; break;
                case ClipProperty::LocalScale: c.base = t.localScale; break;
                case ClipProperty::LocalEulerAngles:
                    // Both forms are kept: the quaternion serves clips without this track, the
                    // Euler angles fill in axes whose curve is empty.
                    c.baseRotation = t.localRotation;
                    c.base = t.LocalEulerAngles();
                    break;
            }
        }
        channels_.push_back(std::move(c));
    }
    maps_.clear();
}

const PoseBinding::ClipMap& PoseBinding::MapFor(const AnimationClip& clip) const {
    ClipMap& m = maps_[&clip];
    // The size test catches a new entry, whose map is still empty, once there are channels. For
    // channels A, B, C and a clip with tracks C, A, the map becomes 1, -1, 0.
    if (m.version == clip.version() && m.trackOfChannel.size() == channels_.size()) return m;
    m.version = clip.version();
    m.trackOfChannel.assign(channels_.size(), -1);
    const auto& tracks = clip.tracks();
    for (size_t c = 0; c < channels_.size(); ++c)
        for (size_t t = 0; t < tracks.size(); ++t)
            if (tracks[t].path == channels_[c].path && tracks[t].property == channels_[c].property) {
                m.trackOfChannel[c] = static_cast<int>(t);
                break;
            }
    return m;
}

void PoseBinding::Sample(const AnimationClip* clip, float clipTime, std::vector<Value>& out) const {
    out.resize(channels_.size());
    const ClipMap* map = clip ? &MapFor(*clip) : nullptr;
    for (size_t c = 0; c < channels_.size(); ++c) {
        const Channel& ch = channels_[c];
        int t = map ? map->trackOfChannel[c] : -1;
        Value& v = out[c];
        if (t < 0) {
            v.v = ch.base;
            v.q = ch.baseRotation;
            continue;
        }
        const auto& track = clip->tracks()[t];
        // Starting from the base keeps axes without a curve: base (1, 2, 3) with only a y curve at
        // 5 gives (1, 5, 3).
        glm::vec3 value = ch.base;
        for (int i = 0; i < 3; ++i)
            if (!track.curves[i].empty()) value[i] = track.curves[i].Evaluate(clipTime);
        if (ch.property == ClipProperty::LocalEulerAngles) v.q = Transform::Euler(value);
        else v.v = value;
    }
}

void PoseBinding::Blend(const std::vector<Value>& a, const std::vector<Value>& b, float w,
                        std::vector<Value>& out) const {
    out.resize(channels_.size());
    // A pose sampled before more channels were added is shorter; the extra bounds stop at its end.
    // Weight 0 gives a, 1 gives b: mixing 2 and 6 at 0.25 gives 3.
    for (size_t c = 0; c < channels_.size() && c < a.size() && c < b.size(); ++c) {
        if (channels_[c].property == ClipProperty::LocalEulerAngles) out[c].q = glm::slerp(a[c].q, b[c].q, w);
        else out[c].v = glm::mix(a[c].v, b[c].v, w);
    }
}

void PoseBinding::Apply(const std::vector<Value>& pose) const {
    for (size_t c = 0; c < channels_.size() && c < pose.size(); ++c) {
        Object* o = channels_[c].target.get();
        if (!o) continue;
        switch (channels_[c].property) {
            case ClipProperty::LocalPosition: o->transform.localPosition = pose[c].v; break;
            case ClipProperty::LocalScale: o->transform.localScale = pose[c].v; break;
            case ClipProperty::LocalEulerAngles: o->transform.localRotation = pose[c].q; break;
        }
    }
}

void PoseBinding::RestoreBase() const {
    std::vector<Value> pose;
    // A null clip maps no channel to a track, so every value is its base.
    Sample(nullptr, 0, pose);
    Apply(pose);
}

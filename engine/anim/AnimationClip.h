#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"

class Object;

// Which local transform value a track animates.
enum class ClipProperty { LocalPosition, LocalEulerAngles, LocalScale };

// Keyed motion of an object tree: tracks of local position, rotation (Euler degrees, the
// engine's convention) and scale on child paths relative to the animated object ("" is
// the object itself, "Body/ArmL" a descendant), plus optional events at times.
// Rotation keys interpolate the angles themselves, so key -10 to 10, not 350 to 10.
//
//   auto wave = AnimationClip::Create("RaiseHand", 0.4f);
//   wave->KeyRotation("Body/ArmR", 0, {0, 0, 0}).KeyRotation("Body/ArmR", 0.4f, {-160, 0, 10});
class AnimationClip {
public:
    struct Track {
        std::string path;
        ClipProperty property = ClipProperty::LocalPosition;
        std::array<AnimationCurve, 3> curves;   // x, y, z; an empty curve leaves that axis alone
    };
    struct Event {
        float time = 0;
        std::function<void(Object& animated)> callback;
        std::string name;
    };

    explicit AnimationClip(std::string name = "", float length = 0, bool loop = false);
    static std::shared_ptr<AnimationClip> Create(std::string name = "", float length = 0, bool loop = false);

    std::string name;
    float length = 0;   // seconds; keying a later time extends it
    bool loop = false;

    AnimationClip& SetCurve(const std::string& path, ClipProperty property, int axis, AnimationCurve curve);
    // Keys all three axes at once.
    AnimationClip& Key(const std::string& path, ClipProperty property, float time, const glm::vec3& value,
                       Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& KeyPosition(const std::string& path, float time, const glm::vec3& value,
                               Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& KeyRotation(const std::string& path, float time, const glm::vec3& eulerDegrees,
                               Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& KeyScale(const std::string& path, float time, const glm::vec3& value,
                            Interpolation interpolation = Interpolation::Smooth);
    // Runs `callback` with the animated object when playback passes `time`.
    AnimationClip& AddEvent(float time, std::function<void(Object& animated)> callback, std::string eventName = "");

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Event>& events() const { return events_; }
    const Track* FindTrack(const std::string& path, ClipProperty property) const;
    // Bumped when tracks are added, so players rebuild their bindings.
    uint64_t version() const { return version_; }

    // Playback time to clip time: wrapped when looping, clamped otherwise.
    float WrapTime(float time) const;
    // Writes the pose at `time` straight onto the tree under `root`; axes without a
    // curve keep their present values, missing paths are skipped.
    void SampleAnimation(Object& root, float time) const;

    // Calls fn(event) for every event passed when playback goes from `from` to `to`
    // (playback seconds, from < to), counting loop repeats; `includeFrom` also takes an
    // event at exactly `from` (the first step after a start).
    template <class Fn>
    void ForEachEventBetween(float from, float to, bool includeFrom, Fn&& fn) const;

private:
    Track& TrackFor(const std::string& path, ClipProperty property);
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    uint64_t version_ = 1;
};

template <class Fn>
void AnimationClip::ForEachEventBetween(float from, float to, bool includeFrom, Fn&& fn) const {
    if (events_.empty() || to < from) return;
    auto inWindow = [&](float t, float lo, float hi, bool closedLo) { return (closedLo ? t >= lo : t > lo) && t <= hi; };
    if (!loop || length <= 0) {
        for (const Event& e : events_)
            if (inWindow(e.time, from, to, includeFrom)) fn(e);
        return;
    }
    // Walk loop by loop; a huge step is capped so a stalled frame cannot spin.
    int cycle = static_cast<int>(from / length);
    float lo = from - cycle * length;
    float remaining = to - from;
    // An exact loop boundary has not been passed yet: its event at 0 is still due.
    bool closed = includeFrom || (lo == 0 && from > 0);
    for (int guard = 0; guard < 8 && remaining >= 0; ++guard) {
        float hi = std::min(length, lo + remaining);
        for (const Event& e : events_)
            if (inWindow(e.time, lo, hi, closed)) fn(e);
        remaining -= hi - lo;
        if (remaining <= 0) break;
        lo = 0;
        closed = true;
    }
}

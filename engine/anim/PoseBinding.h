#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ref.h"
#include "engine/anim/AnimationClip.h"

class Object;

// The transform values a set of clips animates on one object tree, each remembered with
// its base (rest) value. A pose is one value per channel; channels a clip does not
// animate take their base, so leaving a state puts its limbs back. Paths that do not
// resolve, or objects destroyed since, are skipped.
class PoseBinding {
public:
    struct Value {
        glm::vec3 v{0};            // position or scale
        glm::quat q{1, 0, 0, 0};   // rotation
    };

    void Clear();
    // Adds the channels of `clip` not bound yet; their base is the current value.
    void AddClip(Object& root, const AnimationClip& clip);
    size_t channelCount() const { return channels_.size(); }

    void Sample(const AnimationClip* clip, float clipTime, std::vector<Value>& out) const;
    void Blend(const std::vector<Value>& a, const std::vector<Value>& b, float weightOfB, std::vector<Value>& out) const;
    void Apply(const std::vector<Value>& pose) const;
    void RestoreBase() const;

private:
    struct Channel {
        std::string path;
        ClipProperty property;
        Ref<Object> target;
        glm::vec3 base{0};        // position, scale, or Euler degrees
        glm::quat baseRotation{1, 0, 0, 0};
    };
    struct ClipMap {
        uint64_t version = 0;
        std::vector<int> trackOfChannel;   // -1 where the clip has no track
    };
    const ClipMap& MapFor(const AnimationClip& clip) const;

    std::vector<Channel> channels_;
    mutable std::unordered_map<const AnimationClip*, ClipMap> maps_;
};

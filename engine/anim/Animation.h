#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBinding.h"

// Plays named clips on its object's tree, one at a time, without a state machine (a
// panel flip, a prop's spin). Play restarts a clip from its beginning; a clip that does
// not loop stops on its last frame. What the clip does not animate keeps its value.
class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;   // played by Play() and playAutomatically
    bool playAutomatically = false;
    float speed = 1;
    bool unscaledTime = false;

    // Registers `c` under `name` (its own name when empty); replaces one of the same name.
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = "");
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    bool Play();                          // the default clip
    bool Play(const std::string& name);   // false (and a warning, once) for an unknown name
    void Stop();                          // keeps the pose where it is
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playingName_ == name; }
    float time() const { return time_; }  // seconds into the playing clip

    // Steps the playing clip by `dt` seconds and writes the pose (LateUpdate calls it).
    void Advance(float dt);

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Begin(std::shared_ptr<AnimationClip> c, const std::string& name);
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> playing_;
    std::string playingName_;
    float time_ = 0;
    bool justStarted_ = false;
    PoseBinding binding_;
    std::vector<PoseBinding::Value> pose_;
};

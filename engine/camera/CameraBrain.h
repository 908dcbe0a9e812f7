#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"

class Camera;
class Engine;

// The camera rig's brain, on the object of the Camera it drives. Every frame, after
// LateUpdate, it shows the live virtual camera of highest priority (VirtualCamera::Highest):
// the camera takes that shot's position, rotation and field of view, and follows it while
// it moves. When the shot changes, the camera blends from the previous shot (still followed
// if it moves) to the new one over `defaultBlend` (2 s, ease in-out) or a matching entry of
// `customBlends`; a blend interrupted by another change starts again from wherever the
// camera is. Blend time is game time unless `ignoreTimeScale`.
//
// Snapping: while the brain is disabled it does nothing, so code may place the camera.
// Enabling it starts the rig afresh: its next update cuts (no blend) to the highest live
// virtual camera, so "disable, place the camera, enable" makes the camera jump, never glide
// from the placed pose. If no virtual camera is live, the placed pose holds and the first
// one to become live is cut to. A brain left enabled blends on every change of shot,
// including a level change that destroys one shot and builds the next in the same frame,
// and a shot that appears after a spell with none live (blended from the held pose).
class CameraBrain : public Component {
public:
    // A blend for a pair of shots named by their objects' names; an empty name matches any.
    struct CustomBlend {
        std::string from;
        std::string to;
        CameraBlend blend;
    };

    CameraBlend defaultBlend;
    std::vector<CustomBlend> customBlends;
    bool ignoreTimeScale = false;

    // Adds the rig to the frame at FrameStage::CameraRig.
    static void Install(Engine& engine);

    bool IsBlending() const { return blending_; }
    // The shot shown, or being blended to; null when none is live.
    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    Camera* OutputCamera() const;
    // The blend used from one shot to another (either may be null).
    CameraBlend BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

    // One rig step of `dt` seconds; the frame stage calls it.
    void ManualUpdate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    ~CameraBrain() override;

private:
    struct Pose {
        glm::vec3 position{0, 0, 0};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 60;
    };
    static Pose PoseOf(const VirtualCamera& v);
    Pose CameraPose(const Camera& cam) const;
    void Apply(Camera& cam, const Pose& pose);

    Ref<VirtualCamera> live_;
    bool cutNext_ = true;
    bool blending_ = false;
    CameraBlend blend_;
    float blendElapsed_ = 0;
    Ref<VirtualCamera> blendFrom_;   // the outgoing shot while it exists
    Pose fromPose_;                  // its last pose, or the camera's pose when interrupted
};

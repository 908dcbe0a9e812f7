#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/TaskPointer.h"

class Camera;
class Object;

// What the stun gun and the extinguishers share: the component sits on the node whose
// rotation is the level's view, and a drag turns that node within limits measured from its
// rotation at switch-on while the reticle stays put on the screen. The level enables the
// component to switch the tool on and disables it to switch it off.
class AimTool : public Component {
public:
    float sensitivity = 0.1f;         // degrees per pixel of drag
    float minVerticalAngle = -30;     // limits relative to the rotation at switch-on, degrees
    float maxVerticalAngle = 30;
    float minHorizontalAngle = -60;
    float maxHorizontalAngle = 60;
    int detectionLayer = Physics::DefaultRaycastLayers;
    Ref<Object> reticle;              // a UI element; its centre on the screen is the aim point
    glm::vec2 lastMousePosition{0, 0};
    bool isDragging = false;
    float currentVerticalAngle = 0;
    float currentHorizontalAngle = 0;
    glm::vec3 initialRotation{0, 0, 0};
    Ref<Object> shootPoint;           // where a shot leaves the tool
    // Only hits on this object's subtree count as hitting the tool's target (the student
    // being dealt with); none: any student counts.
    Ref<Object> target;

    // Turns the node by a drag of `delta` pixels: up tilts the view up, right turns it right.
    void RotateCamera(glm::vec2 delta);
    // The work limits in force since switch-on (degrees, absolute).
    float WorkMinVertical() const { return minV_; }
    float WorkMaxVertical() const { return maxV_; }
    float WorkMinHorizontal() const { return minH_; }
    float WorkMaxHorizontal() const { return maxH_; }

    // The reticle's centre in pointer pixels, and the ray through it.
    glm::vec2 ReticlePoint() const;
    // The first collider on the detection layers along the reticle, through `cam`.
    std::optional<RaycastHit> CastAlongReticle(const Camera* cam) const;
    // Whether a hit object belongs to the tool's target (always, when there is none).
    bool IsTarget(const Object* hit) const;

    // The drag, in pixels, that would bring the reticle onto a world point from the present
    // aim (before the limits clamp it). Drives the bot and the `aim` script command.
    glm::vec2 DragToward(const glm::vec3& world, const Camera* cam) const;

    bool switchedOn() const { return on_; }
    const TaskPointer& pointer() const { return pointer_; }

protected:
    // Switch-on: remember the rotation and measure the limits from it.
    void CaptureAim();
    void ShowReticle(bool show);
    TaskPointer pointer_;
    bool on_ = false;

private:
    float minV_ = 0, maxV_ = 0, minH_ = 0, maxH_ = 0;
};

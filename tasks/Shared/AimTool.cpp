/*
 * Turns drags into a view rotation held within limits, and answers what the reticle points at.
 * CaptureAim has to run at switch-on before the first RotateCamera, because it seeds the current
 * angles and the absolute limits that RotateCamera clamps to. CastAlongReticle and DragToward both
 * go through ReticlePoint, so shots and computed drags share one aim point.
 */
#include "tasks/Shared/AimTool.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tasks/Shared/LevelKit.h"

void AimTool::CaptureAim() {
    glm::vec3 e = transform().LocalEulerAngles();
    initialRotation = e;
    currentVerticalAngle = e.x;
    currentHorizontalAngle = e.y;
    // Measured afresh from the configured limits each time, so switching on again never
    // shifts them twice.
    minV_ = minVerticalAngle + e.x;
    // With a starting pitch of 10 and limits of -30 and 30, the range in force becomes -20 to 40.
    maxV_ = maxVerticalAngle + e.x;
    minH_ = minHorizontalAngle + e.y;
    maxH_ = maxHorizontalAngle + e.y;
}

void AimTool::RotateCamera(glm::vec2 delta) {
    // Pitch is positive downwards, so an upward drag is subtracted.
    float v = currentVerticalAngle - delta.y * sensitivity;
    if (v < minV_) v = minV_;
    else if (v > maxV_) v = maxV_;
    // The clamped value is stored, so dragging on past a limit builds up nothing that has to be
    // dragged back.
    currentVerticalAngle = v;
    float h = currentHorizontalAngle + delta.x * sensitivity;
    if (h < minH_) h = minH_;
    else if (h > maxH_) h = maxH_;
    currentHorizontalAngle = h;
    transform().SetLocalEulerAngles({v, h, 0});
}

void AimTool::ShowReticle(bool show) {
    if (Object* r = reticle.get()) r->SetActive(show);
}

glm::vec2 AimTool::ReticlePoint() const {
    return UiCentreOf(reticle.get());
}

std::optional<RaycastHit> AimTool::CastAlongReticle(const Camera* cam) const {
    if (!cam) return std::nullopt;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(ReticlePoint()), hit, Physics::Infinity, detectionLayer))
        return std::nullopt;
    return hit;
}

bool AimTool::IsTarget(const Object* hit) const {
    const Object* t = target.get();
    if (!t) return true;
    for (const Object* o = hit; o; o = o->parent())
        if (o == t) return true;
    return false;
}

namespace {
// Brings an angle into -180 to just under 180, so a turn takes the short way: 350 gives -10.
float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

glm::vec2 AimTool::DragToward(const glm::vec3& world, const Camera* cam) const {
    if (!cam || sensitivity == 0) return {0, 0};
    // The reticle's offset from the view's axis, as yaw and pitch (pitch positive down).
    Ray ray = cam->ScreenPointToRay(ReticlePoint());
    glm::vec3 l = glm::inverse(cam->transform().Rotation()) * ray.direction;
    float yawOff = glm::degrees(std::atan2(l.x, l.z));
    float pitchOff = -glm::degrees(std::atan2(l.y, std::sqrt(l.x * l.x + l.z * l.z)));
    glm::vec3 d = world - cam->transform().Position();
    if (glm::length(d) < 1e-4f) return {0, 0};
    d = glm::normalize(d);
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = -glm::degrees(std::asin(glm::clamp(d.y, -1.0f, 1.0f)));
    glm::vec3 now = transform().LocalEulerAngles();
    float dh = Wrap180(yaw - yawOff - now.y);
    float dv = Wrap180(pitch - pitchOff - now.x);
    // Inverts RotateCamera's arithmetic: at sensitivity 0.1, 5 degrees to the right need 50
    // pixels.
    return {dh / sensitivity, -dv / sensitivity};
}

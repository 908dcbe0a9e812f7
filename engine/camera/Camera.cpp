/*
 * Converts points and rays between world, viewport and screen space, and builds the matrices for
 * drawing. Enabled cameras sit in one shared registry, which the static lookups walk. The
 * conversions work from the object's transform and the field of view directly, without the
 * matrices; the screen forms only scale by the pixel size and hand over to the viewport forms.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ComponentRegistry.h"

namespace {
ComponentRegistry<Camera>& Cameras() {
    static ComponentRegistry<Camera> registry;
    return registry;
}

// The registry follows enabling, so the state of the object, including a pending destroy, is
// checked at lookup.
bool Live(const Camera* c) {
    return c->enabled() && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyRequested();
}

// Keeps projections finite for out-of-range authored values.
float SafeFov(float fov) { return std::clamp(std::isfinite(fov) ? fov : 60.0f, 0.01f, 179.0f); }
}  // namespace

void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }
// Keeps the registry from holding a pointer to a camera that no longer exists.
Camera::~Camera() { Cameras().Remove(this); }

Camera* Camera::main() {
    Camera* found = nullptr;
    Cameras().ForEach([&](Camera* c) {
        // The !found test keeps the first match while the walk goes on.
        if (!found && Live(c) && (c->isMain || c->gameObject()->tag == "MainCamera")) found = c;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Cameras().ForEach([&](Camera* c) {
        if (Live(c)) out.push_back(c);
    });
    return out;
}

// At least one pixel, so aspect and the screen conversions never divide by zero, even with a
// window of no size.
int Camera::pixelWidth() const { return std::max(Screen::width, 1); }
int Camera::pixelHeight() const { return std::max(Screen::height, 1); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::TanHalfFov() const { return std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.Position();
    glm::quat rot = t.Rotation();
    return glm::lookAtLH(eye, eye + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, as the projection divides by their difference: near and far both 0.3
    // give a far of about 0.3004.
    float f = std::max(farClipPlane, n * 1.001f + 1e-4f);
    return glm::perspectiveLH_NO(glm::radians(SafeFov(fieldOfView)), aspect(), n, f);
}

glm::vec3 Camera::ViewportDirection(const glm::vec2& viewport) const {
    float th = TanHalfFov();
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Viewport 0..1 becomes -1..1 and is scaled to the view's half extents at depth 1. At 60
    // degrees the top edge, y = 1, gives about 0.577.
    return {ndc.x * th * aspect(), ndc.y * th, 1.0f};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const Transform& t = transform();
    glm::quat rot = t.Rotation();
    glm::vec3 local = ViewportDirection(viewport);
    // The direction has z = 1, so multiplying by the near distance lands on the near plane, not on
    // a sphere around the eye.
    return Ray(t.Position() + rot * (local * nearClipPlane), rot * local);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(screen.x / pixelWidth(), screen.y / pixelHeight()));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float z = local.z;
    // On the camera plane the projection is undefined; a tiny depth keeps it finite.
    float zs = std::abs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    float th = TanHalfFov();
    // Undoes ViewportDirection: dividing by depth and half extents gives -1..1. Behind the camera
    // the negative depth mirrors x and y, so callers should check z first.
    glm::vec2 ndc(local.x / (zs * th * aspect()), local.y / (zs * th));
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    // As the direction has z = 1, scaling by viewport.z gives a point at that depth along forward.
    return t.Position() + t.Rotation() * (ViewportDirection(glm::vec2(viewport)) * viewport.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

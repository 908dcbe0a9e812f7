/*
 * Keeps only the local pose and works out world values on each call by walking up the parents,
 * with nothing cached. A parent's change therefore shows in the next read, and a world setter
 * converts through the parents' pose at that moment, so place parents before their children. The
 * static functions convert between quaternions, angles in degrees and directions.
 */
#include "engine/Transform.h"

#include <cmath>

#include "engine/Object.h"

namespace {
// Brings an angle into [0, 360): -90 gives 270. Values within 0.0001 of a full turn become 0, so
// rounding noise such as -0.00001 does not read as almost 360.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Transform* Transform::parent() const {
    Object* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation);
    // Scaling the rotation's columns applies scale first, then rotation, then the translation set
    // below.
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = glm::vec4(localPosition, 1);
    return m;
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = LocalMatrix();
    // Each parent multiplies from the left, so the matrix nearest the point acts first.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

// Needs a nonzero scale on every axis up the chain; a zero leaves no inverse.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    Transform* p = parent();
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    localPosition = p ? glm::vec3(p->WorldToLocal() * glm::vec4(world, 1)) : world;
}

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    // Takes the parents' rotation off the left. Normalising keeps rounding errors from building up
    // over repeated sets.
    localRotation = p ? glm::normalize(glm::inverse(p->Rotation()) * world) : glm::normalize(world);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = Euler(degrees); }

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale;
    // Multiplies axis by axis and ignores rotations in between. Under a parent scaled (2, 1, 1), a
    // child turned 90 degrees about z reports x as 2, though its x axis lies along the parent's
    // unscaled y.
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
    return s;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
// Rotation only: scale and position play no part, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // A target closer than 0.000001 gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

glm::quat Transform::Euler(const glm::vec3& d) {
    // yaw * pitch * roll (roll first, then pitch, then yaw), multiplied out: poses sample
    // this for every rotated joint every frame.
    glm::vec3 h = glm::radians(d) * 0.5f;
    float cx = std::cos(h.x), sx = std::sin(h.x), cy = std::cos(h.y), sy = std::sin(h.y);
    float cz = std::cos(h.z), sz = std::sin(h.z);
    // The arguments go w, x, y, z: (0, 90, 0) gives about (0.707, 0, 0.707, 0).
    return glm::quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                     cy * cx * sz - sy * sx * cz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    glm::vec3 u = q * glm::vec3(0, 1, 0);
    // Rounding can push the value just past 1, where asin would return NaN.
    float sp = glm::clamp(-f.y, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // The limit lies about 0.8 degrees from vertical. Closer than that, f.x and f.z are nearly
    // zero and give no reliable yaw.
    if (std::abs(sp) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        roll = std::atan2(r.y, u.y);
    } else {  // looking straight up or down: fold roll into yaw
        roll = 0;
        // Only the difference of yaw and roll survives when looking straight down: pitch 90, yaw
        // 30, roll 10 reads back as 90, 20, 0.
        yaw = std::atan2(-r.z, r.x);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The direction must not be zero, as it could not be normalised; LookAt checks this before
    // calling.
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // When forward is parallel to up their cross product vanishes, so the x axis stands in for up.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    // This order keeps the axes a proper rotation, as quat_cast needs: forward z and up y give
    // right x and up y, the identity.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Object;

// Position, rotation and scale of an object relative to its parent. World values are
// derived on demand by walking the parents; nothing is cached.
// Space is left-handed, y up, x right, z forward; Euler angles are degrees applied
// roll (z), then pitch (x), then yaw (y), and read back each in [0, 360).
class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}

    glm::vec3 localPosition{0, 0, 0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1, 1, 1};

    Object* gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;   // rotated +z
    glm::vec3 Right() const;     // rotated +x
    glm::vec3 Up() const;        // rotated +y

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // Euler conversions in the engine's convention.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

private:
    Object* owner_;
};

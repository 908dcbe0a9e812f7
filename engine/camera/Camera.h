#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/physics/Ray.h"

// A perspective camera looking along its object's forward (+z), up along its up (+y).
// It fills the screen, so its aspect is Screen::width / Screen::height. Screen points are
// pixels with the origin at the bottom left, y up; viewport points run 0..1 the same way.
// The matrices are left-handed, OpenGL depth range (-1..1): the renderer draws with them.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;     // world units
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};   // clear colour
    int cullingMask = ~0;           // layers drawn
    float depth = 0;                // draw order among cameras, lower first
    bool isMain = false;            // main even without the "MainCamera" tag

    // The first enabled camera on an active object tagged "MainCamera" or flagged isMain;
    // null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 ViewMatrix() const;         // world to camera
    glm::mat4 ProjectionMatrix() const;   // camera to clip

    // A ray from the near plane through a screen pixel (z of a vec3 is ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const { return ViewportPointToRay(glm::vec2(viewport)); }

    // x, y in pixels (viewport units for the Viewport forms); z = distance along the
    // camera's forward (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // Inverse of the above: z is the distance along forward at which the point lies.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float TanHalfFov() const;
    // Camera-space direction (z = 1) through a viewport point.
    glm::vec3 ViewportDirection(const glm::vec2& viewport) const;
};

#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/TaskPointer.h"

class FindTheCheaterLevel;
class Image;
class Object;
class VirtualCamera;

// The teacher's standing view during the exam: dragging a finger turns the view (within
// limits, smoothed), a fixed reticle marks the gaze, and a look ray through the reticle
// finds a cheating student. Watching the cheater fills the level's catch meter and zooms
// in; looking away empties it and zooms back out. Runs while its object is active.
class LookAroundCam : public Component {
public:
    float sensitivity = 0.1f;              // degrees per pixel of drag
    float minVerticalAngle = -30, maxVerticalAngle = 30;      // target pitch limits, local degrees
    float minHorizontalAngle = -60, maxHorizontalAngle = 60;  // target yaw limits
    int detectionLayer = 0;                // layer mask the look ray may hit
    Ref<Object> reticle;                   // its screen position is where the ray goes
    glm::vec2 lastMousePosition{0, 0};
    bool isDragging = false;
    float targetVerticalAngle = 0, targetHorizontalAngle = 0;
    float currentVerticalAngle = 0, currentHorizontalAngle = 0;
    float rotationSmoothTime = 0.1f;       // seconds
    glm::vec3 rotationVelocity{0, 0, 0};   // x yaw, y pitch
    Ref<VirtualCamera> cam;                // its lens is zoomed
    float normalFov = 60;                  // not watching
    float maxFov = 40;                     // watching a cheater (narrower: zoomed in)
    float zoomSpeed = 5;
    Ref<FindTheCheaterLevel> level;
    bool canDetect = true;                 // false for 0.2 s after a watch is lost
    // Optional: the reticle's mark, tinted while a cheater is watched.
    Ref<Image> reticleMark;
    Color watchColor{1.0f, 0.23f, 0.19f, 1};

    static constexpr float kZoomOutSpeed = 8;
    static constexpr float kDetectPause = 0.2f;   // seconds

    void UpdateTargetAngles(glm::vec2 delta);
    void SmoothRotateCamera();

    // A cheater is being watched (the meter fills this frame).
    bool Watching() const { return watching_; }
    // The reticle's screen point, pixels.
    glm::vec2 ReticlePoint() const;

    void Update() override;
    std::string TypeName() const override { return "LookAroundCam"; }

private:
    void DragStep(glm::vec2 pointer);
    void Detect();
    void Watch();
    void LoseWatch();

    TaskPointer pointer_;
    bool watching_ = false;   // the last frame watched; the lost-watch pause keys off it
};

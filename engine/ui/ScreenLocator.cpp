/*
 * Finds an object's screen point in one of two ways: a RectTransform is answered from its canvas
 * and never reaches the camera, and anything else is projected through the main camera.
 */
#include "engine/ui/ScreenLocator.h"

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

std::optional<glm::vec2> LocateOnScreen(const Object* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    if (auto* rect = object->GetComponent<RectTransform>()) {
        Canvas* canvas = rect->canvas();
        if (!canvas || !canvas->IsDrawn()) return std::nullopt;
        return rect->ScreenCenter();
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    glm::vec3 world = object->transform.Position();
    if (auto* col = object->GetComponent<Collider>()) world = col->bounds().center();
    glm::vec3 p = cam->WorldToScreenPoint(world);
    // Depth must be positive, but the edges count as visible: x equal to Screen::width passes.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > Screen::width || p.y > Screen::height) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

/*
 * Lends the scene's main light to close-ups through one shared record, State(). The first to
 * switch on saves the light's rotation and ambient colour, and later ones raise the count and aim
 * the light afresh. The release that brings the count to zero restores what was saved.
 */
#include "tasks/Shared/CloseUpLight.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/render/Light.h"

namespace {
struct Held {
    int count = 0;
    Ref<Light> light;
    glm::quat rotation{1, 0, 0, 0};
    Color ambient;
};
Held& State() {
    static Held held;
    return held;
}
}  // namespace

int CloseUpLight::HeldBy() { return State().count; }

void CloseUpLight::OnEnable() {
    Held& h = State();
    Light* light = Light::Main();
    if (!light || holding_) return;
    holding_ = true;
    // A different main light starts a new count, and its own settings are saved before being
    // overwritten.
    if (h.count == 0 || h.light.get() != light) {
        h.count = 0;
        h.light = Ref<Light>(light);
        h.rotation = light->transform().Rotation();
        h.ambient = light->ambientColor;
    }
    ++h.count;
    glm::vec3 view = transform().Forward();
    glm::vec3 flat = glm::length(glm::vec2(view.x, view.z)) > 1e-4f ? glm::normalize(glm::vec3(view.x, 0, view.z))
                                                                   : glm::vec3(0, 0, 1);
    float a = glm::radians(downDegrees);
    // For a level view and 35 degrees this points about 27 degrees down, as the added share of the
    // view flattens it.
    glm::vec3 dir = glm::normalize(flat * std::cos(a) + glm::vec3(0, -std::sin(a), 0) + view * 0.3f);
    light->transform().SetRotation(Transform::LookRotation(dir));
    light->ambientColor = ambient;
}

void CloseUpLight::OnDisable() {
    Held& h = State();
    // OnDestroy calls this too, and one holder must not release twice.
    if (!holding_) return;
    holding_ = false;
    if (h.count == 0 || --h.count > 0) return;
    if (Light* light = h.light.get()) {
        light->transform().SetRotation(h.rotation);
        light->ambientColor = h.ambient;
    }
    h.light.reset();
}

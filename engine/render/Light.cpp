/*
 * Derives a light's direction from its transform and picks the main light by scanning the scene's
 * lights.
 */
#include "engine/render/Light.h"

#include "engine/Engine.h"
#include "engine/Object.h"

glm::vec3 Light::Direction() const { return gameObject() ? transform().Forward() : glm::vec3(0, 0, 1); }

Light* Light::Main() {
    for (Light* l : FindObjectsOfType<Light>())
        if (l->enabled() && l->type == LightType::Directional) return l;
    return nullptr;
}

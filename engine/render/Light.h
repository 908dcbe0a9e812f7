#pragma once
#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

enum class LightType { Directional, Point };

// A light. The renderer lights the scene with the main light only: the first active,
// enabled directional light. A directional light shines along its object's forward (+z).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Colors::White;
    float intensity = 1;
    float range = 10;                        // point lights, world units
    Color ambientColor{0.35f, 0.35f, 0.4f, 1};   // the main light's ambient term
    bool shadows = false;                    // kept for authored data; not drawn

    glm::vec3 Direction() const;   // world direction the light travels
    static Light* Main();          // null when the scene has none
};

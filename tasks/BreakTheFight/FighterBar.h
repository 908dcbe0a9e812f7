#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Object;

// Keeps a screen-space UI element over a point in the world (a fighter's head), so the
// bar stays readable at phone size and follows the fighter while the view turns. The
// element is anchored at its parent's centre; the parent should fill the screen.
class FighterBar : public Component {
public:
    Ref<Object> follow;                 // the world object the bar hangs over
    glm::vec3 offset{0, 1.75f, 0};      // from the object's origin, world units
    float lift = 40;                    // reference units above the projected point

    // Places the bar now (the level calls it when the bars first show).
    void Place();
    // Whether the followed point was in front of the camera at the last placement.
    bool onScreen() const { return onScreen_; }

    void LateUpdate() override { Place(); }
    std::string TypeName() const override { return "FighterBar"; }

private:
    bool onScreen_ = false;
};

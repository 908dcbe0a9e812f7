#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/Light.h"
#include "tasks/Shared/CloseUpLight.h"

namespace {

// A face looks at the close-up camera, away from the room's light: while a close-up is live
// the light falls along the camera's view, and it comes back when the last close-up goes.
TEST(CloseUpLight, TurnsTheMainLightOntoTheFaceAndGivesItBack) {
    Engine engine;
    Object* lamp = Object::Create("Directional Light");
    lamp->transform.SetLocalEulerAngles({50, -30, 0});
    Light* light = lamp->AddComponent<Light>();
    const glm::vec3 roomDirection = light->Direction();
    const Color roomAmbient = light->ambientColor;

    // Two close-ups looking back along -z (at faces that look along +z).
    Object* a = Object::Create("CamA");
    a->transform.SetLocalEulerAngles({17, 180, 0});
    a->AddComponent<CloseUpLight>();
    Object* b = Object::Create("CamB");
    b->transform.SetLocalEulerAngles({17, 180, 0});
    b->SetActive(false);
    b->AddComponent<CloseUpLight>();
    engine.Run(1);

    EXPECT_EQ(CloseUpLight::HeldBy(), 1);
    EXPECT_LT(light->Direction().z, -0.3f) << "the light travels the way the camera looks, onto the face";
    EXPECT_LT(light->Direction().y, 0.0f);

    b->SetActive(true);    // a hand-over: the second goes live before the first goes
    a->SetActive(false);
    EXPECT_LT(light->Direction().z, -0.3f);
    b->SetActive(false);
    EXPECT_EQ(CloseUpLight::HeldBy(), 0);
    EXPECT_NEAR(glm::length(light->Direction() - roomDirection), 0, 1e-4f);
    EXPECT_EQ(light->ambientColor, roomAmbient);

    a->SetActive(true);
    Object::Destroy(a);    // a level torn down mid close-up gives the light back too
    engine.Run(1);
    EXPECT_EQ(CloseUpLight::HeldBy(), 0);
    EXPECT_NEAR(glm::length(light->Direction() - roomDirection), 0, 1e-4f);
}

}  // namespace

/*
 * Checks how StudentCasting picks looks for a number of seats and how it places the models it
 * makes. PickLooks is tested alone with a seeded generator, and its log lines count as part of the
 * result; Cast runs in a started game scene on anchors the test creates.
 */
#include "GameFixture.h"

#include <map>

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/StudentCasting.h"
#include "game/StudentModel.h"

namespace {

TEST(StudentCastingTest, APoolAsLargeAsTheSlotsUsesEveryLookOnce) {
    Random::InitState(3);
    auto picks = StudentCasting::PickLooks(6, 6);
    // Counts the picks of each look; six keys mean that six different looks were drawn.
    std::map<int, int> uses;
    for (int p : picks) ++uses[p];
    EXPECT_EQ(uses.size(), 6u);
}

TEST(StudentCastingTest, ASmallPoolReusesLooksEvenlyInsteadOfDrawingForEver) {
    Log::ClearLines();
    Random::InitState(5);
    auto picks = StudentCasting::PickLooks(3, 8);
    ASSERT_EQ(picks.size(), 8u);
    std::map<int, int> uses;
    for (int p : picks) {
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 3);
        ++uses[p];
    }
    // Eight picks over three looks can be no more even than 3, 3 and 2, so 3 is the limit.
    for (auto [look, n] : uses) EXPECT_LE(n, 3) << "look " << look;
    EXPECT_TRUE(Log::Contains("only 3 looks"));
}

TEST(StudentCastingTest, AnEmptyPoolSeatsNobody) {
    Log::ClearLines();
    EXPECT_TRUE(StudentCasting::PickLooks(0, 4).empty());
    EXPECT_TRUE(Log::Contains("pool is empty"));
}

class StudentCastingSceneTest : public GameFixture {};

TEST_F(StudentCastingSceneTest, CastLooksStandAtTheirAnchorsWithTheTaskController) {
    StartGameAsTeacher({MakeDay(1)});
    std::vector<Object*> anchors;
    for (int i = 0; i < 4; ++i) {
        Object* a = Object::Create("Seat" + std::to_string(i));
        // The seats stand at x = 0, 1.5, 3 and 4.5, so a model at the wrong anchor fails the
        // distance check.
        a->transform.SetPosition({i * 1.5f, 0, 3});
        a->transform.SetEulerAngles({0, 180, 0});
        anchors.push_back(a);
    }
    auto controller = std::make_shared<AnimatorController>();
    auto models = StudentCasting::Cast(anchors, controller);
    ASSERT_EQ(models.size(), 4u);
    for (size_t i = 0; i < models.size(); ++i) {
        ASSERT_TRUE(models[i]);
        EXPECT_EQ(models[i]->gameObject()->parent(), anchors[i]);
        EXPECT_NEAR(glm::distance(models[i]->transform().Position(), anchors[i]->transform.Position()), 0, 1e-4f);
        // The controller is checked only on models that have an animator.
        if (Animator* a = models[i]->animator.get()) {
            EXPECT_EQ(a->runtimeAnimatorController(), controller);
        }
    }
}

}  // namespace

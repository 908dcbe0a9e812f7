/*
 * Drives the aiming tools and the fighters' fill bars by calling their methods directly, without
 * running engine frames. Each call therefore stands for one frame of the fixed 1/60 s set in the
 * fixture, and the expected fills are call counts divided by 60.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/AdsManager.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"
#include "tasks/Shared/StunGun.h"

namespace {

class AimToolsTest : public ::testing::Test {
protected:
    // Both statics outlive a single test, so they are set afresh each time.
    void SetUp() override {
        engine = std::make_unique<Engine>();
        AdsManager::interactable = true;
        Time::deltaTime = 1.0f / 60;
    }
    void TearDown() override { engine.reset(); }
    std::unique_ptr<Engine> engine;
};

TEST_F(AimToolsTest, DragsTurnByTheSensitivityWithinLimitsMeasuredFromTheSwitchOnRotation) {
    Object* view = Object::Create("View");
    view->transform.SetLocalEulerAngles({10, 200, 0});
    auto* gun = view->AddComponent<StunGun>();
    // Switched off first so that the next call is a real switch-on, made after the rotation was
    // set.
    gun->SetEnabled(false);
    gun->SetEnabled(true);   // switch-on
    // The limits lie 30 degrees either side of the starting tilt of 10 and 60 either side of the
    // starting turn of 200.
    EXPECT_NEAR(gun->WorkMinVertical(), -20, 1e-3f);
    EXPECT_NEAR(gun->WorkMaxVertical(), 40, 1e-3f);
    EXPECT_NEAR(gun->WorkMinHorizontal(), 140, 1e-3f);
    EXPECT_NEAR(gun->WorkMaxHorizontal(), 260, 1e-3f);

    gun->RotateCamera({0, 100});   // 100 px upwards tilts the view up 10 degrees
    EXPECT_NEAR(gun->currentVerticalAngle, 0, 1e-3f);
    gun->RotateCamera({50, 0});    // to the right
    EXPECT_NEAR(gun->currentHorizontalAngle, 205, 1e-3f);
    // At 0.1 degree a pixel this asks for 1000 degrees each way, so both angles stop at their
    // limits.
    gun->RotateCamera({10000, -10000});   // far past both limits
    EXPECT_NEAR(gun->currentVerticalAngle, 40, 1e-3f);
    EXPECT_NEAR(gun->currentHorizontalAngle, 260, 1e-3f);
    // Ten pixels give one degree at once: the overshoot of the last drag is not stored up, or the
    // view would seem stuck at the limit.
    gun->RotateCamera({-10, 10});  // and straight back off them
    EXPECT_NEAR(gun->currentVerticalAngle, 39, 1e-3f);
    EXPECT_NEAR(gun->currentHorizontalAngle, 259, 1e-3f);

    // Switched off and on again: the limits are measured afresh, never shifted twice.
    gun->SetEnabled(false);
    view->transform.SetLocalEulerAngles({10, 200, 0});
    gun->SetEnabled(true);
    EXPECT_NEAR(gun->WorkMaxHorizontal(), 260, 1e-3f);
}

TEST_F(AimToolsTest, AFightersBarFillsOnceStaysFullAndNeverDrainsBelowEmpty) {
    Object* o = Object::Create("Fighter");
    auto* f = o->AddComponent<FightingStudent>();
    Object* check = Object::Create("Check", o);
    check->AddComponent<Image>();
    check->SetActive(false);
    f->fillbarCheckmark = Ref<Image>(check->GetComponent<Image>());
    f->FillbarDeplete(1);
    EXPECT_EQ(f->Fill(), 0) << "an empty bar stays empty";
    int done = 0;
    // A rate of 1 adds 1/60 a call, so 60 calls make a full bar and the 61st allows for float
    // rounding.
    for (int i = 0; i < 61; ++i) f->FillbarIncrease(1, [&] { ++done; });
    EXPECT_TRUE(f->isComplete);
    EXPECT_EQ(done, 1) << "the action runs once, on the frame that crosses 1";
    EXPECT_TRUE(check->activeSelf());
    // The step that crosses 1 may land a little above it, so later readings are compared with this
    // value and not with 1.
    float full = f->Fill();
    f->FillbarDeplete(1);
    f->FillbarIncrease(1, [&] { ++done; });
    EXPECT_EQ(f->Fill(), full);
    EXPECT_EQ(done, 1);
}

TEST_F(AimToolsTest, TheFightExtinguisherFillsOnlyTheFighterItHitsAndDrainsTheRest) {
    Object* view = Object::Create("View");
    auto* ext = view->AddComponent<MultiAimFireExtinguisher>();
    ext->SetEnabled(false);
    FightingStudent* fighters[2];
    for (int i = 0; i < 2; ++i) {
        Object* o = Object::Create("Fighter" + std::to_string(i));
        o->transform.localPosition = {i * 2.0f, 0, 3};
        o->AddComponent<BoxCollider>();
        fighters[i] = o->AddComponent<FightingStudent>();
        ext->students.emplace_back(fighters[i]);
    }
    int completions = 0;
    ext->onSprayComplete.Add([&] { ++completions; });
    RaycastHit hit;
    // The hit is made by hand with just a collider, which is what ties it to a fighter.
    hit.collider = Ref<Collider>(fighters[1]->gameObject()->GetComponent<BoxCollider>());
    for (int i = 0; i < 30; ++i) ext->ShootAction(hit);
    EXPECT_EQ(fighters[0]->Fill(), 0);
    EXPECT_NEAR(fighters[1]->Fill(), 0.5f, 0.01f);
    // With the 30 before, 61 calls: enough to fill the bar and report completion once.
    for (int i = 0; i < 31; ++i) ext->ShootAction(hit);
    EXPECT_EQ(completions, 1);
    hit.collider = Ref<Collider>(fighters[0]->gameObject()->GetComponent<BoxCollider>());
    // Twelve frames of spray give 12/60, and the one Depletion call takes 1/60 back, hence 11/60
    // below.
    for (int i = 0; i < 12; ++i) ext->ShootAction(hit);
    ext->Depletion();
    EXPECT_NEAR(fighters[0]->Fill(), 11.0f / 60, 0.01f) << "a frame with no finger drains the bar not yet full";
    EXPECT_GE(fighters[1]->Fill(), 1.0f) << "a full bar stays full";
}

}  // namespace

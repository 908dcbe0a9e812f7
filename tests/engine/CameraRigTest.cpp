/*
 * Steps an engine by hand and checks which shot a camera rig shows and how it passes from one shot
 * to the next. The fixture builds one camera with a brain on it; tests add shots through Vcam,
 * advance frames, then read the pose and field of view that the brain wrote onto the camera. Blend
 * tests share an order of calls: a Step to settle on the first shot, the change, a Step that
 * starts the blend at time zero, then RunFor to reach a known fraction of it. The last test checks
 * the blend curves without an engine.
 */
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Compares axis by axis, so a failure shows which component is off. Failures are reported at these
// lines and not at the caller's; `what` lets a caller name the case.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Moves its object in LateUpdate, like a follow script would.
class LateMover : public Component {
public:
    glm::vec3 to{0, 0, 0};
    void LateUpdate() override { transform().localPosition = to; }
};

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* o = Object::Create("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
    }
    // Builds a shot on its own root object. AddComponent on an active object enables the component
    // at once, before Priority and fieldOfView are assigned, so tests Step before they look.
    // Creation order is also enable order, which decides between equal priorities, and `name` is
    // what customBlends entries match.
    VirtualCamera* Vcam(const char* name, glm::vec3 pos, int priority = 10, float fov = 60, float yaw = 0) {
        Object* o = Object::Create(name);
        o->transform.localPosition = pos;
        o->transform.SetEulerAngles({0, yaw, 0});
        auto* v = o->AddComponent<VirtualCamera>();
        v->Priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CamPos() const { return cam->transform().Position(); }

    Engine engine;
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, ShowsTheHighestPriorityShotAndCutsToItAtStart) {
    Vcam("Low", {0, 0, 0}, 10);
    VirtualCamera* high = Vcam("High", {10, 2, 0}, 20, 45, 90);
    Vcam("Mid", {-5, 0, 0}, 15);
    engine.Step(kDt);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 2, 0}, 1e-5f);
    EXPECT_NEAR(cam->transform().EulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
}

TEST_F(CameraRigTest, AmongEqualPrioritiesTheMostRecentlyEnabledWins) {
    VirtualCamera* a = Vcam("A", {0, 0, 0});
    VirtualCamera* b = Vcam("B", {4, 0, 0});
    engine.Step(kDt);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Off and on again between two steps: A misses no frame, yet it now counts as the latest
    // enabled and overtakes B at the same priority of 10.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    b->MoveToTopOfPrioritySubqueue();
    engine.Step(kDt);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    b->SetEnabled(false);   // back to the one still live
    engine.Step(kDt);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(CameraRigTest, BlendsPositionRotationAndFovOverTwoSecondsWithEaseInOut) {
    Vcam("A", {0, 0, 0}, 10, 60, 0);
    engine.Step(kDt);
    VirtualCamera* b = Vcam("B", {10, 0, 0}, 20, 40, 90);
    engine.Step(kDt);   // the switch frame still shows the outgoing shot
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(CamPos(), {0, 0, 0}, 1e-5f);

    // A quarter of the two seconds, so x is 10 * 0.15625 = 1.5625, where a linear blend would
    // already be at 2.5.
    engine.RunFor(0.5);
    EXPECT_NEAR(CamPos().x, 10 * Smooth(0.25f), 1e-3f);   // slow start
    engine.RunFor(0.5);
    EXPECT_NEAR(CamPos().x, 5, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3f);
    EXPECT_NEAR(cam->transform().EulerAngles().y, 45, 1e-2f);   // slerp halfway
    engine.RunFor(1.0);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);

    // The live shot is followed as it moves and zooms.
    b->transform().localPosition = {10, 0, 7};
    b->fieldOfView = 30;
    engine.Step(kDt);
    ExpectNear(CamPos(), {10, 0, 7}, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
}

// The brain was added in SetUp, before the mover, and LateUpdate calls run in creation order. It
// must therefore read the shot once those calls are done; reading it in creation order would leave
// the camera at {0, 0, 0} for this frame.
TEST_F(CameraRigTest, FollowsAShotMovedInLateUpdateWithinTheSameFrame) {
    VirtualCamera* v = Vcam("A", {0, 0, 0});
    auto* mover = v->gameObject()->AddComponent<LateMover>();
    mover->to = {1, 2, 3};
    engine.Step(kDt);
    ExpectNear(CamPos(), {1, 2, 3}, 1e-5f);
}

TEST_F(CameraRigTest, ABlendTracksAMovingTargetAndEndsOnIt) {
    Vcam("A", {0, 0, 0});
    engine.Step(kDt);
    VirtualCamera* b = Vcam("B", {10, 0, 0}, 20);
    engine.Step(kDt);
    engine.RunFor(1.0);
    // The target jumps halfway through the blend. The next frame's weight is just above 0.5, and
    // half of 20 is 10, so x passes 10; a blend towards the position stored at the switch would be
    // near 5.
    b->transform().localPosition = {20, 0, 0};
    engine.Step(kDt);
    EXPECT_GT(CamPos().x, 10);   // the weight applies to where the target is now
    engine.RunFor(1.0);
    ExpectNear(CamPos(), {20, 0, 0}, 1e-4f);
}

TEST_F(CameraRigTest, AnInterruptedBlendStartsAgainFromTheCurrentPose) {
    Vcam("A", {0, 0, 0});
    engine.Step(kDt);
    Vcam("B", {10, 0, 0}, 20);
    engine.Step(kDt);
    engine.RunFor(1.0);
    glm::vec3 mid = CamPos();
    ASSERT_NEAR(mid.x, 5, 1e-3f);
    Vcam("C", {0, 0, 10}, 30);
    engine.Step(kDt);
    ExpectNear(CamPos(), mid, 1e-4f);   // no jump
    // Half of a fresh two seconds: from about {5, 0, 0} towards {0, 0, 10} gives {2.5, 0, 5}.
    // Starting from A's pose instead would give {0, 0, 5}.
    engine.RunFor(1.0);
    ExpectNear(CamPos(), glm::mix(mid, glm::vec3(0, 0, 10), 0.5f), 1e-3f);
    engine.RunFor(1.0);
    ExpectNear(CamPos(), {0, 0, 10}, 1e-4f);
}

TEST_F(CameraRigTest, ADisabledBrainLeavesThePlacedCameraAlone) {
    Vcam("A", {0, 0, 0});
    engine.Step(kDt);
    brain->SetEnabled(false);
    cam->transform().localPosition = {3, 3, 3};
    Vcam("B", {10, 0, 0}, 20);
    // Three seconds outlast the two-second default blend, so a slow drift towards B would show as
    // well as a cut.
    engine.RunFor(3.0);
    ExpectNear(CamPos(), {3, 3, 3}, 1e-6f);
    EXPECT_FALSE(brain->IsBlending());
}

// The level start with `instant`: the old level's shot is destroyed and the new one built in
// the same frame, and the brain is switched off, the camera placed, the brain switched on.
TEST_F(CameraRigTest, DisablePlaceEnableJumpsToTheNewShotWithoutABlend) {
    VirtualCamera* old = Vcam("Old level", {0, 0, 0});
    engine.Step(kDt);
    Object::Destroy(old->gameObject());
    // Destroy waits for the end of the frame, so the old object still exists here. Both shots have
    // priority 10, and the new one wins as the latest enabled.
    Vcam("New level", {10, 1, 0}, 10, 50);
    brain->SetEnabled(false);
    cam->transform().localPosition = {10, 1, 0};   // camPos
    // Off and on drops the outgoing pose, so the next Step treats the new shot as a first one and
    // cuts. With the brain left on, the same change blends.
    brain->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 1, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    engine.RunFor(1.0);
    ExpectNear(CamPos(), {10, 1, 0}, 1e-6f);
}

TEST_F(CameraRigTest, AfterASnapWithNoLiveShotThePlacedPoseHoldsUntilOneIsCutTo) {
    VirtualCamera* old = Vcam("Old", {0, 0, 0});
    engine.Step(kDt);
    Object::Destroy(old->gameObject());
    brain->SetEnabled(false);
    cam->transform().localPosition = {5, 5, 5};
    brain->SetEnabled(true);
    engine.RunFor(0.5);
    ExpectNear(CamPos(), {5, 5, 5}, 1e-6f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    Vcam("Later", {-4, 0, 0});
    engine.Step(kDt);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {-4, 0, 0}, 1e-6f);
}

// The level start without `instant`: the rig glides from the old shot by itself.
TEST_F(CameraRigTest, ALevelChangeWithTheBrainOnBlendsFromTheDestroyedShot) {
    VirtualCamera* old = Vcam("Old level", {0, 0, 0});
    engine.Step(kDt);
    Object::Destroy(old->gameObject());
    Vcam("New level", {10, 0, 0});
    engine.Step(kDt);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CamPos(), {0, 0, 0}, 1e-5f);
    engine.RunFor(1.0);   // the old shot is gone; its last pose is the blend's start
    EXPECT_NEAR(CamPos().x, 5, 1e-3f);
    engine.RunFor(1.0);
    EXPECT_NEAR(CamPos().x, 10, 1e-4f);
}

TEST_F(CameraRigTest, WithNoLiveShotTheCameraHoldsThenBlendsToTheNextOne) {
    VirtualCamera* a = Vcam("A", {2, 0, 0});
    engine.Step(kDt);
    a->gameObject()->SetActive(false);
    // The brain stays on here, so the held pose still counts as the outgoing one. This half second
    // is no part of the later blend: one second after B's switch frame, x is halfway from 2 to 12,
    // which is 7.
    engine.RunFor(0.5);
    ExpectNear(CamPos(), {2, 0, 0}, 1e-6f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    Vcam("B", {12, 0, 0});
    engine.Step(kDt);
    EXPECT_TRUE(brain->IsBlending());
    engine.RunFor(1.0);
    EXPECT_NEAR(CamPos().x, 7, 1e-3f);
}

TEST_F(CameraRigTest, CustomBlendsOverrideTheDefaultForTheirPair) {
    brain->customBlends = {{"A", "B", {CameraBlendStyle::Linear, 1.0f}}, {"", "C", {CameraBlendStyle::Cut, 0}}};
    Vcam("A", {0, 0, 0});
    engine.Step(kDt);
    Vcam("B", {10, 0, 0}, 20);
    engine.Step(kDt);
    engine.RunFor(0.25);
    EXPECT_NEAR(CamPos().x, 2.5f, 1e-3f);   // linear, 1 s
    engine.RunFor(0.75);
    EXPECT_FALSE(brain->IsBlending());
    Vcam("C", {0, 9, 0}, 30);
    engine.Step(kDt);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {0, 9, 0}, 1e-6f);
}

TEST_F(CameraRigTest, BlendLookupPrefersTheMostSpecificEntry) {
    VirtualCamera* a = Vcam("A", {0, 0, 0});
    VirtualCamera* b = Vcam("B", {0, 0, 0});
    VirtualCamera* c = Vcam("C", {0, 0, 0});
    // The times 1 to 4 and 9 serve as labels: no two are equal, so the value returned tells which
    // entry answered. A to B must get 4 although that entry is listed last, so list order does not
    // decide.
    brain->defaultBlend.time = 9;
    brain->customBlends = {{"", "", {CameraBlendStyle::Linear, 1}},
                           {"", "B", {CameraBlendStyle::Linear, 2}},
                           {"A", "", {CameraBlendStyle::Linear, 3}},
                           {"A", "B", {CameraBlendStyle::Linear, 4}}};
    struct Case {
        VirtualCamera* from;
        VirtualCamera* to;
        float time;
    } cases[] = {{a, b, 4}, {a, c, 3}, {c, b, 2}, {c, a, 1}, {nullptr, b, 2}, {nullptr, c, 1}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(brain->BlendBetween(k.from, k.to).time, k.time);
    brain->customBlends.clear();
    EXPECT_FLOAT_EQ(brain->BlendBetween(a, b).time, 9);
}

TEST_F(CameraRigTest, BlendTimeIsGameTimeUnlessTimeScaleIsIgnored) {
    Vcam("A", {0, 0, 0});
    engine.Step(kDt);
    Time::timeScale = 0.5f;
    Vcam("B", {10, 0, 0}, 20);
    engine.Step(kDt);
    engine.RunFor(2.0);
    EXPECT_NEAR(CamPos().x, 5, 1e-3f);   // one second of game time
    brain->ignoreTimeScale = true;
    Vcam("C", {0, 0, 0}, 30);
    engine.Step(kDt);
    // The same 2.0 must now finish the whole blend. On game time it would be only halfway, and
    // IsBlending would still be true.
    engine.RunFor(2.0);
    EXPECT_FALSE(brain->IsBlending());
    Time::timeScale = 1;
}

TEST(CameraBlendTest, CurvesRunFromZeroToOneWithoutOvershoot) {
    struct Case {
        CameraBlendStyle style;
        float half;
    } cases[] = {{CameraBlendStyle::EaseInOut, 0.5f}, {CameraBlendStyle::Linear, 0.5f},
                 {CameraBlendStyle::EaseIn, 0.375f},  {CameraBlendStyle::EaseOut, 0.625f},
                 {CameraBlendStyle::HardIn, 0.125f},  {CameraBlendStyle::HardOut, 0.875f}};
    for (const Case& c : cases) {
        CameraBlend b{c.style, 1};
        EXPECT_FLOAT_EQ(b.Evaluate(0), 0);
        EXPECT_FLOAT_EQ(b.Evaluate(1), 1);
        EXPECT_NEAR(b.Evaluate(0.5f), c.half, 1e-6f);
        float prev = 0;
        for (int i = 1; i <= 100; ++i) {
            float w = b.Evaluate(i / 100.0f);
            // A sample may fall below the previous one only by rounding, so the weight does not
            // run backwards during a blend.
            EXPECT_GE(w, prev - 1e-6f);
            EXPECT_LE(w, 1 + 1e-6f);
            prev = w;
        }
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // A Cut style counts as a cut even with a time of 2, and so does an easing style with a time
    // of 0.
    EXPECT_TRUE((CameraBlend{CameraBlendStyle::Cut, 2}).IsCut());
    EXPECT_TRUE((CameraBlend{CameraBlendStyle::EaseInOut, 0}).IsCut());
}

}  // namespace

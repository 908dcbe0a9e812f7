/*
 * Drives a component that turns authored fields (id, kind, target, duration, ease, loops) into a
 * tween, and checks the result frame by frame. Most cases add it through AddScale, adjust fields
 * before the first frame, then step the fixture's engine and read the object's transform or the
 * component's tween handle. Field changes must come before Start or Play, because that is when the
 * tween is made. The builders for UI kinds sit in a static registry shared by all tests, so the
 * fixture clears the one it touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace {

// Stands in for a UI image: something with an alpha the UI module would tween.
class FakeImage : public Component {
public:
    float alpha = 1;
};

class TweenAnimationTest : public ::testing::Test {
protected:
    Engine engine;

    // The registry is static and would outlive the fixture's engine; registering nullptr takes the
    // Fade builder out again so that no later test inherits it.
    void TearDown() override { TweenAnimation::RegisterKind(TweenKind::Fade, nullptr); }

    // The fields are filled in after AddComponent, which works because autoplay waits for Start in
    // the first frame; callers may still change ease or loops on the returned component. The
    // linear ease keeps the scale proportional to elapsed time.
    static TweenAnimation* AddScale(Object* o, std::string id, float to, bool autoPlay, float duration = 0.5f) {
        auto* a = o->AddComponent<TweenAnimation>();
        a->id = std::move(id);
        a->kind = TweenKind::Scale;
        a->to = {to, to, to, 0};
        a->duration = duration;
        a->ease = Ease::Linear;
        a->autoPlay = autoPlay;
        return a;
    }
};

TEST_F(TweenAnimationTest, AutoPlayStartsWithTheComponentAndManualOnesWait) {
    Object* a = Object::Create("auto");
    Object* m = Object::Create("manual");
    a->transform.localScale = m->transform.localScale = glm::vec3(0);
    AddScale(a, "Appear", 1, true);
    auto* manual = AddScale(m, "Appear", 1, false);
    engine.Run(31);   // Start in frame 1, first tween step in frame 2
    EXPECT_EQ(a->transform.localScale, glm::vec3(1));
    EXPECT_EQ(m->transform.localScale, glm::vec3(0));
    EXPECT_FALSE(manual->tween().IsActive());
    manual->Play();
    // 30 frames of 1/60 s are the whole 0.5 s. No extra frame is needed here, since Play makes the
    // tween at once instead of waiting for Start.
    engine.Run(30);
    EXPECT_EQ(m->transform.localScale, glm::vec3(1));
    EXPECT_TRUE(manual->tween().IsActive());   // kept for restarts
    EXPECT_TRUE(manual->tween().IsComplete());
}

TEST_F(TweenAnimationTest, RestartByIdPopsTheDotInAgainFromItsStart) {
    // The day bar: the dot is set to zero and its "Appear" restarted, each time it shows.
    Object* dot = Object::Create("dot");
    dot->transform.localScale = glm::vec3(0);
    auto* appear = AddScale(dot, "Appear", 1, false);
    // OutBack rises to about 1.1 before settling, so a peak above 1.05 proves that the curve was
    // really played and the scale was not just set to its end value.
    appear->ease = Ease::OutBack;
    auto* disappear = AddScale(dot, "Disappear", 0, false);
    Object* otherDot = Object::Create("other");
    otherDot->transform.localScale = glm::vec3(0);
    AddScale(otherDot, "Appear", 1, false);
    for (int round = 0; round < 2; ++round) {
        dot->transform.localScale = glm::vec3(0);
        // The id is looked up among the animations of this object: "Disappear" gets no tween, and
        // the other dot's "Appear" stays at zero.
        appear->RestartById("Appear");
        float peak = 0;
        for (int i = 0; i < 30; ++i) {
            engine.Step(1.0f / 60);
            peak = std::max(peak, dot->transform.localScale.x);
        }
        EXPECT_GT(peak, 1.05f) << "round " << round;
        EXPECT_EQ(dot->transform.localScale, glm::vec3(1)) << "round " << round;
    }
    EXPECT_FALSE(disappear->tween().IsActive());
    EXPECT_EQ(otherDot->transform.localScale, glm::vec3(0));
}

TEST_F(TweenAnimationTest, PauseAllByIdStopsEveryAnimationWithThatId) {
    std::vector<Object*> tools;
    for (const char* name : {"extinguisherA", "extinguisherB"}) {
        Object* o = Object::Create(name);
        auto* spray = AddScale(o, "Spray", 2, true);
        // Endless loops, and the 10 s length of "Shoot" below, keep both tweens unfinished after
        // 10 frames, so a stopped one must have been paused.
        spray->loops = -1;
        spray->loopType = LoopType::Yoyo;
        AddScale(o, "Shoot", 3, true, 10);
        tools.push_back(o);
    }
    engine.Run(10);
    TweenAnimation::PauseAllById("Spray");
    // Only "Spray" stops; "Shoot" drives the same scale, so look at the tweens.
    for (Object* o : tools)
        for (auto* a : o->GetComponents<TweenAnimation>())
            EXPECT_EQ(a->IsPlaying(), a->id == "Shoot") << o->name << " " << a->id;
    TweenAnimation::PlayAllById("Spray");
    for (Object* o : tools)
        for (auto* a : o->GetComponents<TweenAnimation>()) EXPECT_TRUE(a->IsPlaying()) << a->id;
}

TEST_F(TweenAnimationTest, RestartMakesTheTweenAfreshWhenSomethingKilledIt) {
    Object* o = Object::Create("banner");
    o->transform.localScale = glm::vec3(0);
    auto* open = AddScale(o, "Open", 1, true);
    engine.Run(10);
    // Killing by object also reaches the tween that the component made, leaving its handle
    // inactive; Restart then has nothing to rewind and must build a new tween.
    Tweens::Kill(o);
    EXPECT_FALSE(open->tween().IsActive());
    o->transform.localScale = glm::vec3(0);
    open->Restart();
    engine.Run(31);
    EXPECT_EQ(o->transform.localScale, glm::vec3(1));
}

TEST_F(TweenAnimationTest, UiKindsNeedTheirRegisteredBuilder) {
    Object* o = Object::Create("badge");
    auto* image = o->AddComponent<FakeImage>();
    auto* fade = o->AddComponent<TweenAnimation>();
    fade->id = "Fade";
    fade->kind = TweenKind::Fade;
    fade->to = {0, 0, 0, 0};
    fade->duration = 0.5f;
    fade->autoPlay = false;
    TweenAnimation::RegisterKind(TweenKind::Fade, nullptr);   // the UI module registers one at engine start
    // Emptying the log first means the match below can come only from this Play.
    Log::ClearLines();
    fade->Play();
    EXPECT_FALSE(fade->tween().IsActive());
    EXPECT_TRUE(Log::Contains("kind Fade has no builder"));

    // A builder receives the component and reads the authored values from it; for Fade the target
    // alpha is in to.x. Returning an empty Tween says that the object has nothing to fade. Passing
    // img as the first argument ties the tween's life to the image, which the raw pointers in the
    // lambdas depend on.
    TweenAnimation::RegisterKind(TweenKind::Fade, [](TweenAnimation& a) {
        auto* img = a.gameObject()->GetComponent<FakeImage>();
        if (!img) return Tween();
        return Tween::To(img, [img] { return img->alpha; }, [img](float v) { img->alpha = v; }, a.to.x, a.duration);
    });
    // With useFrom the fade starts at 0.2 and not at the image's current alpha of 1. After 15 of
    // 30 frames that gives 0.2 + (0 - 0.2) * 0.5 = 0.1.
    fade->useFrom = true;
    fade->from = {0.2f, 0, 0, 0};
    fade->ease = Ease::Linear;
    fade->Play();
    engine.Run(15);
    EXPECT_NEAR(image->alpha, 0.1f, 1e-4f);   // from 0.2 towards 0, half-way
    engine.Run(15);
    EXPECT_EQ(image->alpha, 0.0f);
    // The builder tied the tween to the image: losing the image stops it, not a crash.
    fade->Restart();
    Object::Destroy(image);
    engine.Run(30);
    EXPECT_FALSE(fade->tween().IsActive());
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    Object* o = Object::Create("spinner");
    auto* a = AddScale(o, "Spin", 5, true, 1);
    engine.Run(10);
    // The handle is copied because the component must not be touched once destroyed, while a Tween
    // handle can still be asked whether it is active.
    Tween t = a->tween();
    ASSERT_TRUE(t.IsActive());
    Object::Destroy(a);
    // One frame lets the destruction take effect before the scale is sampled; from there on it
    // must not move.
    engine.Run(1);
    glm::vec3 s = o->transform.localScale;
    engine.Run(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(o->transform.localScale, s);
}

TEST_F(TweenAnimationTest, BadAuthoredValuesAreFixedWithAWarningNamingTheObject) {
    Object* parent = Object::Create("DayBar");
    // The parent is there so that the warning has a path to print, "DayBar/Dot3", which tells
    // apart dots of the same name under different parents.
    Object* o = Object::Create("Dot3", parent);
    auto* a = AddScale(o, "Appear", 1, true, -1);
    a->loops = 0;
    Log::ClearLines();
    // Frame 1 runs Start, which checks the authored values and logs the warnings; frame 2 takes
    // the first tween step.
    engine.Run(2);
    EXPECT_TRUE(Log::Contains("TweenAnimation \"Appear\" on DayBar/Dot3: duration"));
    EXPECT_TRUE(Log::Contains("set it to 0 or more"));
    EXPECT_TRUE(Log::Contains("loops 0 is not a count"));
    EXPECT_EQ(o->transform.localScale, glm::vec3(1));   // played as a zero-length tween
}

}  // namespace

/*
 * Drives an engine through fixed 1/60 s frames and checks which frame tween callbacks run in and
 * what values the setters have written by then. The fixture holds one engine and one float, which
 * FloatTo animates through a getter and a setter; two small components act from Update, ahead of
 * the tween stage. Tests that need their own frame count, time scale or seed build another Engine
 * beside the fixture's. Callbacks capture locals by reference, so a tween has to be finished,
 * killed or no longer stepped before those locals go.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Destroys its object in the Update of a chosen frame (before the tween stage).
class SelfDestruct : public Component {
public:
    long long atFrame = -1;
    void Update() override {
        if (Time::frameCount == atFrame) Object::Destroy(gameObject());
    }
};

class Plain : public Component {};

// Makes a delayed call and restarts a tween from its Update in a chosen frame, as game code does.
class Scheduler : public Component {
public:
    long long atFrame = -1;
    long long firedAt = -1;
    Tween restartable;
    void Update() override {
        if (Time::frameCount != atFrame) return;
        // Passing this as the owner ties the call to the component: the lambda writes a member
        // through this, and an owned call is dropped once its owner is destroyed. The false keeps
        // the call on scaled time.
        Tweens::DelayedCall(0.6f, [this] { firedAt = Time::frameCount; }, false, this);
        restartable.Restart();
    }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    float value = 0;

    // The end is fixed here, but the start is read through the getter when the tween starts.
    // Without SetEase the progress follows out-quad, so tests that expect proportional values ask
    // for Ease::Linear.
    Tween FloatTo(float end, float seconds) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
    // Steps until `fired` turns true; returns the frame it did, or -1 within `limit` frames.
    long long FrameWhen(const bool& fired, int limit = 600) {
        for (int i = 0; i < limit && !fired; ++i) engine.Step(kFrame);
        return fired ? Time::frameCount : -1;
    }
};

// A call made after frame 10 with 0.5 s is due 30 frames on, in frame 40. With 0 s it still waits
// for the next step, so one made after frame 7 runs in frame 8.
TEST_F(TweenTest, DelayedCallRunsInTheFrameItsTimeComes) {
    struct Case {
        int madeAfterFrames;
        float seconds;
        long long expectedFrame;
    };
    // A call made at time T runs in the frame whose time reaches T + seconds.
    const Case cases[] = {{0, 0.0f, 1}, {0, kFrame, 1}, {0, 0.6f, 36}, {0, 1.2f, 72}, {10, 0.5f, 40}, {7, 0.0f, 8}};
    for (const Case& c : cases) {
        Engine fresh;
        fresh.Run(c.madeAfterFrames);
        bool fired = false;
        long long firedAt = -1;
        Tweens::DelayedCall(c.seconds, [&] {
            fired = true;
            firedAt = Time::frameCount;
        });
        for (int i = 0; i < 200 && !fired; ++i) fresh.Step(kFrame);
        EXPECT_EQ(firedAt, c.expectedFrame) << c.seconds << " s made after frame " << c.madeAfterFrames;
    }
}

TEST_F(TweenTest, TweensMadeOrRestartedInUpdateTakeTheirFirstStepNextFrame) {
    // Update runs before the tween stage: counting from the frame the call was made keeps
    // "0.6 s later" at 36 frames, like calls made anywhere else.
    auto* s = Object::Create("level")->AddComponent<Scheduler>();
    s->atFrame = 10;
    // By frame 9 this has climbed to 9/30 = 0.3, so reading 0 after frame 10 shows that Restart
    // wrote the start value back and that the tween stage of the same frame added nothing.
    s->restartable = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    engine.Run(10);
    EXPECT_EQ(value, 0.0f);   // restarted in frame 10, nothing applied in that frame
    engine.Run(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    engine.Run(30);
    EXPECT_EQ(s->firedAt, 46);
}

// A scaled call counts the frame time multiplied by timeScale: 0.5 s at scale 0.5 takes 60 frames,
// at scale 2 it takes 15. At scale 0 it gets no nearer and must stay pending, while an unscaled
// call keeps to 30 frames.
TEST_F(TweenTest, ScaledCallsFollowTheTimeScaleAndUnscaledOnesDoNot) {
    struct Case {
        float timeScale;
        bool unscaled;
        long long expectedFrame;   // -1: never within 10 s
    };
    const Case cases[] = {{1, false, 30}, {0, false, -1}, {0, true, 30}, {0.5f, false, 60}, {2, false, 15},
                          {0.5f, true, 30}};
    for (const Case& c : cases) {
        Engine fresh;
        Time::timeScale = c.timeScale;
        bool fired = false;
        Tween call = Tweens::DelayedCall(0.5f, [&] { fired = true; }, c.unscaled);
        long long at = -1;
        for (int i = 0; i < 600 && !fired; ++i) {
            fresh.Step(kFrame);
            if (fired) at = Time::frameCount;
        }
        EXPECT_EQ(at, c.expectedFrame) << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
        EXPECT_EQ(call.IsActive(), c.expectedFrame < 0);
    }
}

// Out-quad maps progress p to 1 - (1 - p)^2, which gives 1 - 0.25 = 0.75 at half time, hence 7.5.
// The end is compared with EXPECT_EQ because the last step has to land on it with no rounding left
// over.
TEST_F(TweenTest, ValueTweenEasesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    int completes = 0;
    Tween t = FloatTo(10, 0.5f).OnComplete([&] { ++completes; });
    engine.Run(15);   // 0.25 s: half the time, three quarters of the way with out-quad
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    engine.Run(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());   // auto-killed
    value = 3;
    engine.Run(10);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CompletingANewTweenAppliesItAtOnce) {
    // The overlay fade: alpha to 0 at once, then a fade to 1 that starts from there.
    value = 0.7f;
    int completes = 0;
    // Complete is called before the engine has stepped at all, so the setter and OnComplete must
    // run inside the call. If the next tween started from 0.7 instead of 0, it would stand at 0.85
    // after 15 frames and not at 0.5.
    FloatTo(0, 0).OnComplete([&] { ++completes; }).Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completes, 1);
    FloatTo(1, 0.5f).SetEase(Ease::Linear);
    engine.Run(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    int starts = 0;
    FloatTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    engine.Run(20);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    value = 5;   // changed during the delay: this is where it starts from
    engine.Run(40);   // 1.0 s: half-way through the tween
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 2;
    FloatTo(3, 0.1f).SetRelative();
    Object* o = Object::Create("o");
    o->transform.localPosition = {1, 1, 1};
    Tweens::LocalMove(o->transform, {0, 2, 0}, 0.1f).SetRelative();
    engine.Run(10);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(o->transform.localPosition, glm::vec3(1, 3, 1));
}

// 36 frames are 0.6 s, so 0.1 s of the second 0.5 s loop has passed, a fifth of it. Restart begins
// again from 0 and stands at 2, while Yoyo comes back from 10 and stands at 8. An even number of
// Yoyo loops ends on the start value, an odd number on the end value.
TEST_F(TweenTest, LoopsRestartOrPlayBack) {
    struct Case {
        int loops;
        LoopType type;
        float atPointSix;   // 0.1 s into the second loop
        float atEnd;
    };
    const Case cases[] = {{2, LoopType::Restart, 2, 10}, {2, LoopType::Yoyo, 8, 0}, {3, LoopType::Yoyo, 8, 10}};
    for (const Case& c : cases) {
        value = 0;
        int steps = 0, completes = 0;
        Tween t = FloatTo(10, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        engine.Run(36);
        EXPECT_NEAR(value, c.atPointSix, 1e-3f) << c.loops << " loops";
        EXPECT_EQ(t.CompletedLoops(), 1);
        engine.Run(30 * c.loops);
        EXPECT_EQ(value, c.atEnd) << c.loops << " loops";
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    int completes = 0;
    Tween t = FloatTo(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    engine.RunFor(10);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 40);
    t.Kill();
    float frozen = value;
    engine.Run(10);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

// Kill() drops the tween where it stands and skips OnComplete; Kill(true) writes the end value and
// runs OnComplete before it returns. Both tweens are a third of the way through their second when
// they are killed.
TEST_F(TweenTest, KillStopsWithoutCallbacksAndKillCompleteLandsOnTheEnd) {
    int completesA = 0, completesB = 0;
    float b = 0;
    Tween ta = FloatTo(10, 1).OnComplete([&] { ++completesA; });
    Tween tb = Tween::To([&] { return b; }, [&](float v) { b = v; }, 4.0f, 1).OnComplete([&] { ++completesB; });
    engine.Run(20);
    float mid = value;
    ta.Kill();
    tb.Kill(true);
    EXPECT_EQ(b, 4.0f);
    EXPECT_EQ(completesB, 1);
    engine.Run(60);
    EXPECT_EQ(value, mid);
    EXPECT_EQ(completesA, 0);
    // Killing again, killing an ended tween or an empty handle does nothing.
    ta.Kill(true);
    tb.Kill(true);
    Tween().Kill(true);
    EXPECT_EQ(value, mid);
    EXPECT_EQ(completesA, 0);
    EXPECT_EQ(completesB, 1);
    EXPECT_FALSE(ta.IsComplete());
    EXPECT_TRUE(tb.IsComplete());
}

TEST_F(TweenTest, ATweenMayKillOrCompleteItselfFromItsOwnCallback) {
    int updates = 0, completes = 0;
    // The handle is declared before the tween is made so that the callback can capture it by
    // reference; by the time a step runs the callback, the assignment has been done.
    Tween self;
    self = FloatTo(10, 1).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    self.OnComplete([&] { ++completes; });
    float other = 0;
    int otherCompletes = 0;
    Tween finisher;
    finisher = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1)
                   .OnUpdate([&] { finisher.Complete(); })
                   .OnComplete([&] { ++otherCompletes; });
    engine.Run(30);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(otherCompletes, 1);
}

TEST_F(TweenTest, PausedTweensKeepTheirPlaceUntilPlayed) {
    bool fired = false;
    Tween call = Tweens::DelayedCall(1, [&] { fired = true; });
    engine.Run(30);
    call.Pause();
    EXPECT_TRUE(call.IsActive());
    EXPECT_FALSE(call.IsPlaying());
    engine.Run(120);
    EXPECT_FALSE(fired);
    EXPECT_NEAR(call.Elapsed(), 0.5f, 1e-4f);
    call.Play();
    engine.Run(29);
    EXPECT_FALSE(fired);
    engine.Run(1);
    EXPECT_TRUE(fired);
    // Pausing or resuming a finished call is harmless.
    call.Pause();
    call.Play();
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenTest, RestartReplaysFromTheStartValues) {
    int completes = 0;
    // SetAutoKill(false) keeps the finished tween in place, so it is complete and active at once
    // and can be restarted. With the default auto-kill the handle would be dead by then and
    // Restart would do nothing.
    Tween t = FloatTo(10, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    engine.Run(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    EXPECT_EQ(value, 0.0f);   // back at once
    EXPECT_FALSE(t.IsComplete());
    engine.Run(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    t.Restart();   // mid-way too
    engine.Run(30);
    EXPECT_EQ(value, 10.0f);
    // Three runs were begun, but Restart cut the second one off half-way, so OnComplete has run
    // twice.
    EXPECT_EQ(completes, 2);
    t.Rewind();
    EXPECT_EQ(value, 0.0f);
    engine.Run(30);
    EXPECT_EQ(value, 0.0f);   // rewound tweens wait, paused
    t.Kill();
    t.Restart();   // a killed tween stays dead
    engine.Run(30);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutCallbacks) {
    Object* o = Object::Create("mover");
    int completes = 0, updates = 0;
    Tween t = Tweens::Move(o->transform, {1, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    engine.Run(10);
    EXPECT_GT(updates, 0);
    Object::Destroy(o);
    EXPECT_FALSE(t.IsActive());   // already, while the destruction waits for the frame's end
    int before = updates;
    engine.Run(100);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completes, 0);
    t.Kill(true);   // safe on the dead tween
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, TargetDestroyedInTheSameFrameGetsNoMoreCalls) {
    Object* o = Object::Create("doomed");
    auto* c = o->AddComponent<SelfDestruct>();
    c->atFrame = 5;
    std::vector<long long> setFrames;
    // The component is passed first as the tween's target, so the tween ends with it. The setter
    // logs the frame number and OnComplete would log -1, so the last entry tells both when the
    // writing stopped and that no completion followed.
    Tween::To(
        c, [] { return 0.0f; }, [&](float) { setFrames.push_back(Time::frameCount); }, 1.0f, 1)
        .OnComplete([&] { setFrames.push_back(-1); });
    engine.Run(60);
    ASSERT_FALSE(setFrames.empty());
    EXPECT_EQ(setFrames.back(), 4);   // frame 5 requested the destroy in Update, before tweens ran
}

// The owner is a component on a child object, so it can die in three ways: by itself, with its
// object, or with the object's parent. Each must cancel the call, which is due in frame 30, when
// the destroy comes after frame 10.
TEST_F(TweenTest, DelayedCallWithADeadOwnerNeverRuns) {
    enum class Kill { Component, Object, Parent };
    for (Kill how : {Kill::Component, Kill::Object, Kill::Parent}) {
        Engine fresh;
        Object* parent = Object::Create("level");
        Object* child = Object::Create("student", parent);
        auto* owner = child->AddComponent<Plain>();
        int runs = 0, unowned = 0;
        Tweens::DelayedCall(0.5f, [&] { ++runs; }, true, owner);
        Tweens::DelayedCall(0.5f, [&] { ++unowned; });
        fresh.Run(10);
        if (how == Kill::Component) Object::Destroy(owner);
        if (how == Kill::Object) Object::Destroy(child);
        if (how == Kill::Parent) Object::Destroy(parent);
        fresh.Run(60);
        EXPECT_EQ(runs, 0) << static_cast<int>(how);
        EXPECT_EQ(unowned, 1);
    }
}

// Both calls have no delay, yet the inner one waits a frame. If new tweens were walked in the
// frame that made them, a zero-delay call that schedules itself again could keep one frame going
// without end.
TEST_F(TweenTest, TweensMadeInCallbacksStartInTheNextFrame) {
    std::vector<std::string> log;
    Tweens::DelayedCall(0, [&] {
        log.push_back("first@" + std::to_string(Time::frameCount));
        Tweens::DelayedCall(0, [&] { log.push_back("second@" + std::to_string(Time::frameCount)); });
    });
    engine.Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2"}));
}

TEST_F(TweenTest, KillsFromCallbacksApplyAtOnceToTweensLaterInTheList) {
    float later = 0;
    Tween victim;
    // Made before the victim, so it comes earlier in the walk. 0.1 s is 6 frames: the victim moves
    // in the first five and is killed in the sixth before its own step.
    Tweens::DelayedCall(0.1f, [&] { victim.Kill(); });
    victim = Tween::To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1);
    engine.Run(5);
    float before = later;
    engine.Run(1);   // the kill happens in this frame's walk, before the victim's turn
    EXPECT_EQ(later, before);
    EXPECT_FALSE(victim.IsActive());
    // Killing everything from a callback is also safe.
    int runs = 0;
    Tweens::DelayedCall(0, [&] { Tweens::KillAll(); });
    for (int i = 0; i < 50; ++i) Tweens::DelayedCall(0, [&] { ++runs; });
    engine.Run(2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, NamedCallsAreKilledByOwnerAndName) {
    Object* controller = Object::Create("AdController");
    Object* other = Object::Create("Other");
    std::vector<std::string> ran;
    auto call = [&](Object* owner, const char* name) {
        // The call runs a second later, after this helper has returned, so owner and name are
        // captured by value; ran outlives the calls and is captured by reference.
        Tweens::DelayedCall(1, [&ran, owner, name] { ran.push_back(owner->name + "." + name); }, true, owner)
            .SetId(name);
    };
    call(controller, "resetRewardedAdisbeingLoaded");
    call(controller, "resetRewardedAdisbeingLoaded");
    call(controller, "LoadRewardedAd");
    call(other, "resetRewardedAdisbeingLoaded");
    EXPECT_EQ(Tweens::Kill(controller, "resetRewardedAdisbeingLoaded"), 2);
    EXPECT_EQ(Tweens::Kill(controller, "resetRewardedAdisbeingLoaded"), 0);
    engine.RunFor(1.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"AdController.LoadRewardedAd", "Other.resetRewardedAdisbeingLoaded"}));

    ran.clear();
    call(controller, "A");
    call(other, "A");
    call(other, "B");
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_EQ(Tweens::Kill("A"), 2);
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_FALSE(Tweens::IsTweening(other));
    engine.RunFor(1.1);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TweenTest, PauseAndPlayByIdOrTarget) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Tweens::LocalMoveX(a->transform, 1, 1).SetId("walk");
    Tweens::LocalMoveX(b->transform, 1, 1).SetId("walk");
    Tweens::Scale(b->transform, 2, 1);
    engine.Run(10);
    EXPECT_EQ(Tweens::Pause("walk"), 2);
    // Gives 2 although b's move is already paused through its id: the count takes in the matching
    // tweens, not just those whose state changed.
    EXPECT_EQ(Tweens::Pause(b), 2);
    glm::vec3 pa = a->transform.localPosition, sb = b->transform.localScale;
    engine.Run(10);
    EXPECT_EQ(a->transform.localPosition, pa);
    EXPECT_EQ(b->transform.localScale, sb);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_FALSE(Tweens::IsTweening(a, true));
    EXPECT_EQ(Tweens::Play(a), 1);
    engine.Run(60);
    EXPECT_EQ(a->transform.localPosition.x, 1.0f);
    EXPECT_EQ(b->transform.localScale, sb);
}

TEST_F(TweenTest, RotationsTurnTheShortWay) {
    struct Case {
        glm::vec3 fromEuler, toEuler;
        float maxAngleDeg;   // the farthest the path may stray from the start
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, 350, 0}, 20},
        {{0, 0, 0}, {0, -90, 0}, 90},
        {{0, 170, 0}, {0, -170, 0}, 20},
    };
    for (const Case& c : cases) {
        Object* o = Object::Create("turner");
        o->transform.SetEulerAngles(c.fromEuler);
        glm::quat start = o->transform.Rotation();
        Tweens::Rotate(o->transform, c.toEuler, 0.5f).SetEase(Ease::Linear);
        float maxAngle = 0;
        for (int i = 0; i < 31; ++i) {
            engine.Step(kFrame);
            // This is the rotation from the start to the current one. Its angle may come out as d
            // or 360 - d depending on the quaternion's sign, so the smaller is taken. normalize
            // keeps rounding from pushing w past 1, outside the range of the arc cosine.
            float d = glm::degrees(glm::angle(glm::normalize(glm::inverse(start) * o->transform.Rotation())));
            maxAngle = std::max(maxAngle, std::min(d, 360 - d));
        }
        EXPECT_LE(maxAngle, c.maxAngleDeg + 0.01f) << c.toEuler.y;
        float endErr = glm::degrees(glm::angle(glm::inverse(Transform::Euler(c.toEuler)) * o->transform.Rotation()));
        EXPECT_LT(std::min(endErr, 360 - endErr), 0.01f);
    }
    // A quaternion and its negation are one rotation: no full turn.
    Object* o = Object::Create("q");
    // The negated target reads as 330 degrees from the identity, so a blend that ignored the sign
    // would turn the long way and break the 30 degree limit below.
    glm::quat target = -Transform::Euler({0, 30, 0});
    Tweens::LocalRotateQuaternion(o->transform, target, 0.5f);
    float maxAngle = 0;
    for (int i = 0; i < 31; ++i) {
        engine.Step(kFrame);
        float d = glm::degrees(glm::angle(o->transform.localRotation));
        maxAngle = std::max(maxAngle, std::min(d, 360 - d));
    }
    EXPECT_LE(maxAngle, 30.01f);
}

TEST_F(TweenTest, MoveAxisTweensTouchOnlyTheirAxisInWorldSpace) {
    Object* parent = Object::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    Object* o = Object::Create("child", parent);
    o->transform.localPosition = {1, 2, 3};
    // The world position starts at (11, 2, 3). The two tweens overlap, so each has to write just
    // its own axis or it would undo the other's step. World x 15 under a parent at 10 means a
    // local x of 5.
    Tweens::MoveX(o->transform, 15, 0.2f);
    Tweens::MoveZ(o->transform, -5, 0.2f);
    engine.Run(12);
    EXPECT_NEAR(o->transform.Position().x, 15, 1e-4f);
    EXPECT_NEAR(o->transform.Position().y, 2, 1e-4f);
    EXPECT_NEAR(o->transform.Position().z, -5, 1e-4f);
    EXPECT_NEAR(o->transform.localPosition.x, 5, 1e-4f);
}

TEST_F(TweenTest, OutBackOvershootsAndSettlesOnTheEnd) {
    Object* o = Object::Create("banner");
    o->transform.localScale = glm::vec3(0);
    Tweens::Scale(o->transform, 1, 0.5f).SetEase(Ease::OutBack);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        peak = std::max(peak, o->transform.localScale.x);
    }
    EXPECT_GT(peak, 1.08f);
    EXPECT_EQ(o->transform.localScale, glm::vec3(1));
}

// Builds its own engine with the given seed and samples the shaken position after each step. The
// returned path holds plain copies, so it stays valid after the engine is gone. 32 steps go past
// the 30 that 0.5 s takes, so the last point is taken at rest.
std::vector<glm::vec3> ShakePath(uint64_t seed) {
    EngineOptions options;
    options.seed = seed;
    Engine engine(options);
    Object* o = Object::Create("paper");
    o->transform.localPosition = {1, 2, 3};
    Tweens::ShakePosition(o->transform, 0.5f, 0.025f, 10, 90);
    std::vector<glm::vec3> path;
    for (int i = 0; i < 32; ++i) {
        engine.Step(kFrame);
        path.push_back(o->transform.localPosition);
    }
    return path;
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthEndsWhereItBeganAndRepeatsWithTheSeed) {
    std::vector<glm::vec3> path = ShakePath(7);
    float farthest = 0;
    for (const glm::vec3& p : path) farthest = std::max(farthest, glm::length(p - glm::vec3(1, 2, 3)));
    EXPECT_GT(farthest, 0.01f);
    EXPECT_LE(farthest, 0.025f + 1e-5f);
    EXPECT_EQ(path.back(), glm::vec3(1, 2, 3));
    EXPECT_EQ(ShakePath(7), path);
    EXPECT_NE(ShakePath(8), path);
}

TEST_F(TweenTest, PunchScaleSpringsBackToTheStart) {
    Object* o = Object::Create("gun");
    o->transform.localScale = glm::vec3(2);
    Tweens::PunchScale(o->transform, glm::vec3(0.5f), 0.3f);
    float peak = 0;
    for (int i = 0; i < 19; ++i) {
        engine.Step(kFrame);
        peak = std::max(peak, o->transform.localScale.x);
    }
    EXPECT_GT(peak, 2.2f);
    EXPECT_EQ(o->transform.localScale, glm::vec3(2));
}

TEST_F(TweenTest, EachEngineRunsOnlyItsOwnTweensAndHandlesOutliveTheirEngine) {
    FloatTo(10, 1);
    Tween orphan;
    float inner = 0;
    {
        Engine other;
        // While the inner engine exists, new tweens and ActiveCount go to it: the count is 1
        // although the outer engine still holds the FloatTo tween.
        orphan = Tween::To([&] { return inner; }, [&](float v) { inner = v; }, 1.0f, 10).SetAutoKill(false);
        other.Run(60);
        EXPECT_GT(inner, 0.0f);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    EXPECT_EQ(value, 0.0f);   // the outer engine did not step
    EXPECT_FALSE(orphan.IsActive());
    orphan.Restart();
    orphan.Kill(true);
    engine.Run(60);
    EXPECT_EQ(value, 10.0f);
    EXPECT_LT(inner, 1.0f);
}

TEST_F(TweenTest, CallbacksFireInOrderStartUpdateStepComplete) {
    std::vector<std::string> log;
    // Two frames long, so that the first and the last step are separate: frame 1 logs start and
    // update, frame 2 logs update, step and complete, and frames 3 and 4 add nothing.
    FloatTo(1, 2 * kFrame)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); });
    engine.Run(4);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "complete"}));
}

}  // namespace

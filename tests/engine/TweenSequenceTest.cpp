/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and then plays them
 * as a single tween. The tests build the sequence first, step an engine, and compare the animated
 * floats or the fixture's log of callbacks with hand-worked times. Linear tweens make a float
 * going from 0 to 1 read as the fraction of its child's time that has passed. Structure is fixed
 * once play begins: children and intervals have to be added before the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Plain : public Component {};

class TweenSequenceTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> log;

    // The lambdas hold v by reference, so the float has to outlive the tween. No target or owner
    // is given, so nothing ends the tween early on the float's behalf.
    static Tween Linear(float& v, float end, float seconds) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds).SetEase(Ease::Linear);
    }
    // The frame number is read when the callback fires, not when Note is called, so an entry such
    // as "A@36" records both order and time.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount)); };
    }
};

TEST_F(TweenSequenceTest, LeftoverTimeCarriesIntoTheNextChild) {
    // 0.25 s + 0.25 s stepped at any rate: at 0.4 s the second tween has 0.15 s applied.
    for (float dt : {0.2f, 0.1f, 0.05f, 0.4f}) {
        Engine fresh;
        // With a single step of 0.4 s, the first tween uses 0.25 s and the remaining 0.15 s goes
        // to the second: 0.15 / 0.25 = 0.6. Smaller steps have to give the same result.
        float a = 0, b = 0;
        Tween seq = Tweens::Sequence().Append(Linear(a, 1, 0.25f)).Append(Linear(b, 1, 0.25f));
        // Adding 0.5 rounds to the nearest count; plain truncation could lose a step when the
        // division comes out just under a whole number.
        int steps = static_cast<int>(0.4f / dt + 0.5f);
        fresh.Run(steps, dt);
        EXPECT_EQ(a, 1.0f) << "dt " << dt;
        EXPECT_NEAR(b, 0.6f, 1e-4f) << "dt " << dt;
        EXPECT_TRUE(seq.IsPlaying());
        fresh.Run(1, 0.1f);
        EXPECT_EQ(b, 1.0f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenSequenceTest, ChildrenAndCallbacksRunAtTheirTimes) {
    float a = 0, b = 0, c = 0;
    // Join starts B together with A and leaves the end of the timeline at 0.5 s, so the interval
    // follows A. Insert places its child at an absolute time without moving the rest. The delay
    // shifts the whole timeline although it is set near the end of the chain: A ends after 30
    // frames plus 6, at 36.
    Tweens::Sequence()
        .OnStart(Note("start"))
        .Append(Linear(a, 1, 0.5f).OnComplete(Note("A")))
        .Join(Linear(b, 1, 0.3f).OnComplete(Note("B")))      // with A, from 0
        .AppendInterval(0.2f)                                  // 0.5 to 0.7
        .AppendCallback(Note("callback"))                      // 0.7
        .Insert(0.1f, Linear(c, 1, 0.05f).OnComplete(Note("C")))   // 0.1 to 0.15
        .InsertCallback(0.05f, Note("inserted"))
        .SetDelay(0.1f)
        .OnComplete(Note("done"));
    engine.RunFor(1);
    // Frames of 1/60 s, counted from the first step; the sequence's delay adds 6.
    EXPECT_EQ(log, (std::vector<std::string>{"start@6", "inserted@9", "C@15", "B@24", "A@36", "callback@48",
                                             "done@48"}));
}

TEST_F(TweenSequenceTest, OneLongStepRunsEverythingOnceWithCompleteLast) {
    float a = 0, b = 0;
    Tween seq = Tweens::Sequence()
                    .Append(Linear(a, 1, 0.5f).OnComplete(Note("A")))
                    .AppendCallback(Note("callback"))
                    .Append(Linear(b, 1, 0.5f).OnComplete(Note("B")))
                    .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // One step of 5 s passes the entire 1 s timeline, so all entries carry frame 1 and only their
    // order shows the sequence of events.
    engine.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"A@1", "callback@1", "B@1", "done@1"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, EndlessTalkingLoopRepeatsItsCallbackUntilKilled) {
    int faces = 0;
    Tween talk = Tweens::Sequence().AppendCallback([&] { ++faces; }).AppendInterval(0.3f).SetLoops(-1);
    // The callback sits at time 0 of the loop, so the very first step already runs it.
    engine.Run(1);
    EXPECT_EQ(faces, 1);
    engine.Run(59);   // 1 s: at 0, 0.3, 0.6 and 0.9
    EXPECT_EQ(faces, 4);
    talk.Kill();
    engine.Run(60);
    EXPECT_EQ(faces, 4);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindAndYoyoLoopsPlayBack) {
    struct Case {
        LoopType type;
        float atPointSix, atEnd;
        int callbacks;   // callbacks run going forwards only
    };
    // After 36 frames, 0.6 s, the second loop is 0.1 s old, a fifth of its 0.5 s. Restart gives
    // 0.2, while Yoyo runs backwards from 1 and gives 0.8. Yoyo ends at 0 with one callback,
    // because the return pass does not run it.
    for (const Case& c : {Case{LoopType::Restart, 0.2f, 1, 2}, Case{LoopType::Yoyo, 0.8f, 0, 1}}) {
        float v = 0;
        int ends = 0;
        Tweens::Sequence().Append(Linear(v, 1, 0.5f)).AppendCallback([&] { ++ends; }).SetLoops(2, c.type);
        engine.Run(36);
        EXPECT_NEAR(v, c.atPointSix, 1e-4f);
        // This brings the total to 66 frames, 1.1 s, safely past the end of both loops at 1 s.
        engine.Run(30);
        EXPECT_EQ(v, c.atEnd);
        EXPECT_EQ(ends, c.callbacks);
    }
}

TEST_F(TweenSequenceTest, RestartLoopRestoresTheFirstStartOfASharedValue) {
    // Scale up then down on one value: a restarted loop begins from the first tween's start.
    float s = 0.5f;
    Tweens::Sequence().Append(Linear(s, 1, 0.1f)).Append(Linear(s, 0, 0.1f)).SetLoops(2);
    // One frame is a sixth of the first tween's 0.1 s, so s is 0.5 + 0.5 / 6, about 0.583.
    // Starting the loop from the 0 left by the second tween would give about 0.167 instead.
    engine.Run(13);   // 0.2 s done, 1/60 into the second loop
    EXPECT_NEAR(s, 0.5f + 0.5f * (1.0f / 6), 1e-3f);
}

TEST_F(TweenSequenceTest, AChildWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    Object* first = Object::Create("first");
    Object* second = Object::Create("second");
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(first->transform, 1, 0.2f).OnComplete(Note("first")))
        .Append(Tweens::LocalMoveX(second->transform, 1, 0.2f).OnComplete(Note("second")))
        .AppendCallback(Note("end"));
    engine.Run(3);
    // The first child dies 0.05 s in. Its completion callback never runs, but its time slot stays,
    // so the second still ends at 0.4 s, frame 24, as it would have with the first alive.
    Object::Destroy(first);
    engine.Run(30);
    EXPECT_EQ(log, (std::vector<std::string>{"second@24", "end@24"}));
    EXPECT_EQ(second->transform.localPosition.x, 1.0f);
}

TEST_F(TweenSequenceTest, ASequenceWhoseOwnerDiesRunsNoMoreCallbacks) {
    Object* level = Object::Create("level");
    auto* owner = level->AddComponent<Plain>();
    // The sequence has no target of its own, so SetOwner is what links it to the component.
    // Destroying the object at frame 10 takes the component along, well before the callback due at
    // frame 30.
    Tween seq = Tweens::Sequence().AppendInterval(0.5f).AppendCallback(Note("late")).SetOwner(owner);
    engine.Run(10);
    Object::Destroy(level);
    engine.Run(60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CompleteJumpsToTheEndAndSkipsInnerCallbacksUnlessAsked) {
    for (bool withCallbacks : {false, true}) {
        log.clear();
        float v = 0;
        Tween seq = Tweens::Sequence()
                        .Append(Linear(v, 3, 1))
                        .AppendCallback(Note("inner"))
                        .OnComplete(Note("done"));
        engine.Run(5);
        // The sequence's own OnComplete runs in both cases; the flag decides only about callbacks
        // inside the timeline. The call is made between steps, so the frame number read afterwards
        // matches the logged one.
        seq.Complete(withCallbacks);
        EXPECT_EQ(v, 3.0f);
        std::string frame = std::to_string(Time::frameCount);
        std::vector<std::string> expected{"done@" + frame};
        // The inner callback goes to the front because completion is reported last.
        if (withCallbacks) expected.insert(expected.begin(), "inner@" + frame);
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenSequenceTest, NestedSequencesCarryTimeThrough) {
    float a = 0, b = 0, c = 0;
    Tween inner = Tweens::Sequence().Append(Linear(a, 1, 0.2f)).Append(Linear(b, 1, 0.2f));
    Tween outer = Tweens::Sequence().Append(inner).Append(Linear(c, 1, 0.1f));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    // The inner sequence takes 0.4 s, and the remaining 0.05 s is half of c's 0.1 s. The third
    // step, from 0.3 s to 0.45 s, has to cross the end of the nested sequence to get there.
    engine.Run(3, 0.15f);   // 0.45 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    inner.Kill();   // controlling a nested sequence is ignored
    engine.Run(1, 0.1f);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(TweenSequenceTest, TweensThatCannotJoinAreLeftAlone) {
    float running = 0, shared = 0;
    Tween alreadyRunning = Linear(running, 1, 1);
    // One frame is enough to start the tween, and a started tween is refused by Append, so the
    // sequence stays empty.
    engine.Run(1);
    Tween seq = Tweens::Sequence().Append(alreadyRunning);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);

    Tween child = Linear(shared, 1, 0.5f);
    Tween first = Tweens::Sequence().Append(child);
    Tween second = Tweens::Sequence();
    // The child already belongs to first, and a sequence cannot hold itself, so both are refused;
    // first is accepted and brings its 0.5 s. Refused calls still return the sequence, so the
    // chain goes on.
    second.Append(child).Append(second).Append(first);
    EXPECT_FLOAT_EQ(first.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(second.Duration(), 0.5f);   // `first` itself may join; `child` and itself not
    first.Append(second);   // a cycle
    EXPECT_FLOAT_EQ(first.Duration(), 0.5f);

    engine.Run(60);
    EXPECT_EQ(running, 1.0f);   // went on by itself
    EXPECT_EQ(shared, 1.0f);
    Tween late = Tweens::Sequence().AppendInterval(1);
    engine.Run(1);
    late.AppendInterval(1);   // too late once playing
    EXPECT_FLOAT_EQ(late.Duration(), 1.0f);
}

TEST_F(TweenSequenceTest, UnscaledSequenceIgnoresTheTimeScale) {
    Time::timeScale = 0;
    int ran = 0;
    Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++ran; }).SetUpdate(true);
    // Adding 10 instead of 1 shows which callback ran: with time stopped the scaled sequence must
    // not advance, so the result is 1 and not 11.
    Tweens::Sequence().AppendInterval(0.5f).AppendCallback([&] { ran += 10; });
    // 30 frames are exactly the 0.5 s that the unscaled sequence waits for.
    engine.Run(30);
    EXPECT_EQ(ran, 1);
}

}  // namespace

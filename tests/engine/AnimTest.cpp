/*
 * Exercises animation from the bottom up on a small model of a body and an arm: curves give
 * values, clips apply them to child paths and raise events, and a controller's states decide which
 * clip an Animator applies. The simpler Animation component, which plays clips by name, is tested
 * last. Tests set parameters, step the engine or the animator, then read the state and the
 * transforms back. The fixture clears the log before each test because some tests count warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace {

// Counts log lines kept since the last clear; a line that holds the fragment twice still counts
// once.
int CountLines(const std::string& fragment) {
    int n = 0;
    for (auto& l : Log::Lines())
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(AnimationCurveTest, EvaluatesEachInterpolation) {
    // Runs from value 0 at time 0 to value 10 at time 2, so 0.5 gives 2.5. Times outside the keys
    // take the nearest end value: -1 gives 0 and 9 gives 10.
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    // Follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    AnimationCurve smooth = AnimationCurve::Smooth(0, 0, 1, 1);
    // A constant key holds its value right up to the next key, so 0.99 still gives 1 and exactly 1
    // gives 5.
    AnimationCurve step{{0, 1, Interpolation::Constant}, {1, 5, Interpolation::Constant}};
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&lin, -1, 0},  {&lin, 0.5f, 2.5f}, {&lin, 2, 10}, {&lin, 9, 10},
        {&smooth, 0.5f, 0.5f}, {&smooth, 0.25f, 0.15625f},   // eases: below the straight line early on
        {&step, 0.99f, 1}, {&step, 1, 5},
    };
    for (auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);

    AnimationCurve keyed;
    keyed.AddKey(1, 10).AddKey(0, 0).AddKey(1, 20, Interpolation::Linear);   // out of order, then replaced
    ASSERT_EQ(keyed.keys().size(), 2u);
    EXPECT_EQ(keyed.keys()[1].value, 20);
}

// The engine is a member, so it exists before SetUp creates any object. The arm is reached from
// the model by the path "Body/ArmR", which is how the clips address it.
class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearLines();
        model = Object::Create("Model");
        arm = Object::Create("ArmR", Object::Create("Body", model));
        // The rest position is non-zero in x and y, so an axis that was wrongly reset to zero
        // would show.
        arm->transform.localPosition = {0.3f, 1.2f, 0};
    }
    Engine engine;
    Object* model = nullptr;
    Object* arm = nullptr;
};

TEST_F(AnimFixture, ClipSamplingAtTimesIncludingLoopWrap) {
    // The length is passed as 0 and comes from the curves instead: the last key at 1 makes the
    // clip one second long. Component 0 in SetCurve is x.
    auto clip = AnimationClip::Create("Swing", 0, true);
    clip->SetCurve("Body/ArmR", ClipProperty::LocalPosition, 0, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Ghost/Limb", ClipProperty::LocalPosition, 0, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(clip->length, 1);
    // A looping clip samples the remainder, so 3.5 becomes 0.5 and exactly 1.0 is the start again,
    // not the end. Without looping, time is held within the clip: 1.25 samples 1 and -1 samples 0.
    struct Case {
        bool loop;
        float t, x;
    } cases[] = {{true, 0.25f, 0.25f}, {true, 1.25f, 0.25f}, {true, 3.5f, 0.5f}, {true, 1.0f, 0.0f},
                 {false, 0.25f, 0.25f}, {false, 1.25f, 1.0f}, {false, -1, 0}};
    for (auto& c : cases) {
        clip->loop = c.loop;
        clip->SampleAnimation(*model, c.t);
        EXPECT_NEAR(arm->transform.localPosition.x, c.x, 1e-5f) << "loop=" << c.loop << " t=" << c.t;
        EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 1.2f) << "axes without a curve keep their value";
    }
    EXPECT_EQ(CountLines("Ghost"), 0) << "missing paths are skipped quietly";
}

TEST_F(AnimFixture, EventsFireOncePerPassIncludingLoops) {
    auto clip = AnimationClip::Create("Clap", 1, true);
    std::vector<float> fired;
    clip->AddEvent(0, [&](Object&) { fired.push_back(0); });
    clip->AddEvent(0.5f, [&](Object&) { fired.push_back(0.5f); });
    // 0 -> 0.4 (start includes t=0), 0.4 -> 1.1 (0.5, then the loop's 0), 1.1 -> 1.2 (nothing)
    clip->ForEachEventBetween(0, 0.4f, true, [&](const AnimationClip::Event& e) { e.callback(*model); });
    // Times are not wrapped by the caller: 1.1 means 0.1 into the second pass. The flag is true
    // just for the first span, where the event at the very start is due; on later spans it is
    // false, so that a shared boundary is not fired twice.
    clip->ForEachEventBetween(0.4f, 1.1f, false, [&](const AnimationClip::Event& e) { e.callback(*model); });
    clip->ForEachEventBetween(1.1f, 1.2f, false, [&](const AnimationClip::Event& e) { e.callback(*model); });
    EXPECT_EQ(fired, (std::vector<float>{0, 0.5f, 0}));
    fired.clear();
    clip->ForEachEventBetween(0.4f, 1.0f, false, [&](const AnimationClip::Event& e) { e.callback(*model); });
    clip->ForEachEventBetween(1.0f, 1.2f, false, [&](const AnimationClip::Event& e) { e.callback(*model); });
    EXPECT_EQ(fired, (std::vector<float>{0.5f, 0})) << "a step ending exactly on the loop still owes the 0 event";
}

// A student-like controller: "Idle" rests, trigger "Happy" from anywhere plays a
// one-second cheer that exits back to Idle, bool "Forward" steps, int "RaiseHand" and
// float "SitIdle" pick poses.
class AnimatorTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        cheer = AnimationClip::Create("Cheer");
        // The last key makes Cheer one second long, turning the arm by -90 degrees, so half a
        // second in the arm stands at -45.
        cheer->KeyRotation("Body/ArmR", 0, {0, 0, 0}, Interpolation::Linear)
            .KeyRotation("Body/ArmR", 1, {-90, 0, 0}, Interpolation::Linear);
        hand = AnimationClip::Create("Hand", 0.5f);
        // One constant key keeps the arm at y = 2 for the whole state. Since the rest height is
        // 1.2, the height alone tells whether a hand state is applied.
        hand->KeyPosition("Body/ArmR", 0, {0.3f, 2, 0}, Interpolation::Constant);
        c = AnimatorController::Create("Student");
        c->AddTrigger("Happy").AddBool("Forward").AddInt("RaiseHand").AddFloat("SitIdle");
        // The first state added becomes the default, so Idle has to stay ahead of the others.
        c->AddState("Idle");
        c->AddState("Cheer", cheer);
        c->AddState("Step");
        c->AddState("Hand1", hand);
        c->AddState("Hand2", hand);
        c->AddState("Sit2");
        // A duration of 0 makes the change immediate. The tests rely on this when they look at the
        // state after a single frame.
        c->AddAnyStateTransition("Cheer").If("Happy").Duration(0);
        // Has no condition: it is taken when the clip has played to its end.
        c->AddExitTransition("Cheer").Duration(0);
        c->AddTransition("Idle", "Step").If("Forward").Duration(0);
        c->AddTransition("Step", "Idle").IfNot("Forward").Duration(0);
        c->AddTransition("Idle", "Hand1").Equals("RaiseHand", 1).Duration(0);
        c->AddTransition("Idle", "Hand2").Equals("RaiseHand", 2).Duration(0);
        c->AddTransition("Hand1", "Idle").Equals("RaiseHand", 0).Duration(0);
        c->AddTransition("Hand2", "Idle").Equals("RaiseHand", 0).Duration(0);
        // Both conditions must hold, which makes a window: 2 lies between 1.5 and 2.5 and picks
        // Sit2.
        c->AddTransition("Idle", "Sit2").Greater("SitIdle", 1.5f).Less("SitIdle", 2.5f).Duration(0);
        // The message is evaluated only when the assertion fails, so front() is not called on an
        // empty list. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(c->Validate().empty()) << c->Validate().front();
        anim = model->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(c);
    }
    void Frames(int n) { engine.Run(n); }
    std::shared_ptr<AnimationClip> cheer, hand;
    std::shared_ptr<AnimatorController> c;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnly) {
    anim->SetTrigger("Happy");
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Cheer"));
    // A trigger can be read like a bool, which shows whether it is still pending.
    EXPECT_FALSE(anim->GetBool("Happy")) << "the transition used the trigger up";
    // Cheer lasts 1 second, so 1.1 leaves room for the exit to be taken.
    engine.RunFor(1.1);
    EXPECT_TRUE(anim->IsInState("Idle")) << "exit time leads back to the default state";
    Frames(5);
    EXPECT_TRUE(anim->IsInState("Idle")) << "a consumed trigger must not fire again";

    // A trigger nobody can use right now stays set until a state can take it.
    anim->SetTrigger("Happy");
    // Withdrawn before any frame has run, so no transition gets to see the trigger.
    anim->ResetTrigger("Happy");
    Frames(2);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerDuringTheSameStateRestartsNothing) {
    anim->SetTrigger("Happy");
    Frames(1);
    engine.RunFor(0.5);
    // A restart would put the time back near 0; one more frame without a restart only moves it a
    // little past this value.
    float before = anim->normalizedTime();
    anim->SetTrigger("Happy");   // any-state transitions do not re-enter their own state by default
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Cheer"));
    EXPECT_GT(anim->normalizedTime(), before);
}

TEST_F(AnimatorTest, BoolTransitionsBothWays) {
    anim->SetBool("Forward", true);
    EXPECT_TRUE(anim->GetBool("Forward"));
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Step"));
    Frames(10);
    EXPECT_TRUE(anim->IsInState("Step")) << "a bool holds its state while true";
    anim->SetBool("Forward", false);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, IntAndFloatConditionsPickStates) {
    // The rows run in order on one animator, each starting from the state the last one left. Hand1
    // and Hand2 lead only back to Idle, on 0, so the row with 0 between 1 and 2 is needed. No
    // transition asks for 7, so Idle stays.
    struct Case {
        int raise;
        const char* state;
    } cases[] = {{1, "Hand1"}, {0, "Idle"}, {2, "Hand2"}, {0, "Idle"}, {7, "Idle"}};
    for (auto& k : cases) {
        anim->SetInteger("RaiseHand", k.raise);
        EXPECT_EQ(anim->GetInteger("RaiseHand"), k.raise);
        Frames(1);
        EXPECT_EQ(anim->currentStateName(), k.state) << "RaiseHand=" << k.raise;
    }
    anim->SetInteger("RaiseHand", 0);
    anim->SetFloat("SitIdle", 2);   // a whole number given to a float parameter
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Sit2"));
    EXPECT_FLOAT_EQ(anim->GetFloat("SitIdle"), 2);
}

TEST_F(AnimatorTest, PoseFollowsTheClipAndRestsWhenTheStateHasNone) {
    // Taken before any clip has moved the arm, so it can serve as the rest rotation below.
    glm::quat rest = arm->transform.localRotation;
    anim->SetTrigger("Happy");
    Frames(1);
    anim->Advance(0.5f);
    // Euler angles are reported from 0 to 360, so -45 reads as 315. One extra frame of Cheer would
    // turn the arm another 1.5 degrees, far over the tolerance, so the frame that takes the
    // transition must leave Cheer at its start.
    EXPECT_NEAR(arm->transform.LocalEulerAngles().x, 360 - 45, 1e-2f);
    // Set while Cheer plays, which has no use for it. The value stays and is acted on once Idle is
    // reached.
    anim->SetInteger("RaiseHand", 1);
    engine.RunFor(0.6);   // cheer ends -> Idle (no clip: rest pose) -> Hand1
    EXPECT_TRUE(anim->IsInState("Hand1"));
    EXPECT_NEAR(arm->transform.localPosition.y, 2, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(arm->transform.localRotation, rest), 1, 1e-5f) << "Hand1 does not rotate the arm: rest";
    anim->SetInteger("RaiseHand", 0);
    Frames(1);
    EXPECT_NEAR(arm->transform.localPosition.y, 1.2f, 1e-5f) << "leaving the state puts the arm back";
}

TEST_F(AnimatorTest, CrossfadeBlendsTheTwoStates) {
    auto fresh = AnimatorController::Create("Fade");
    fresh->AddBool("Up");
    fresh->AddState("Idle");
    fresh->AddState("Hand", hand);
    // The only timed transition among these controllers: a fade of 0.2 seconds.
    fresh->AddTransition("Idle", "Hand").If("Up").Duration(0.2f);
    anim->SetRuntimeAnimatorController(fresh);
    anim->SetBool("Up", true);
    // A step of zero length takes the transition without using up any of the fade, so the next 0.1
    // seconds are exactly half of it. The new state already counts as the current one while the
    // fade runs.
    anim->Advance(0.0f);
    EXPECT_TRUE(anim->IsInState("Hand"));
    EXPECT_TRUE(anim->IsInTransition());
    anim->Advance(0.1f);
    // Idle has no clip and contributes the rest height, so halfway is (1.2 + 2) / 2 = 1.6.
    EXPECT_NEAR(arm->transform.localPosition.y, (1.2f + 2) / 2, 1e-4f);
    anim->Advance(0.1f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(arm->transform.localPosition.y, 2, 1e-5f);
}

TEST_F(AnimatorTest, SwappingTheControllerResetsStateParametersAndPose) {
    anim->SetInteger("RaiseHand", 1);
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Hand1"));
    ASSERT_NEAR(arm->transform.localPosition.y, 2, 1e-5f);

    auto other = AnimatorController::Create("Hall");
    // Shares the name RaiseHand with the old controller but defaults to 3, so an old value of 1
    // carried over would be noticed.
    other->AddBool("Bully").AddInt("RaiseHand", 3);
    other->AddState("Stand");
    other->AddState("Bully");
    other->AddTransition("Stand", "Bully").If("Bully").Duration(0);
    anim->SetRuntimeAnimatorController(other);
    EXPECT_TRUE(anim->IsInState("Stand"));
    EXPECT_NEAR(arm->transform.localPosition.y, 1.2f, 1e-5f) << "the old controller's pose is undone";
    EXPECT_EQ(anim->GetInteger("RaiseHand"), 3) << "parameters start from the new defaults";
    // Set right after the swap (as a task does when casting) and kept.
    anim->SetBool("Bully", true);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Bully"));

    anim->SetRuntimeAnimatorController(other);   // the same controller again changes nothing
    EXPECT_TRUE(anim->IsInState("Bully"));
    EXPECT_TRUE(anim->GetBool("Bully"));
}

TEST_F(AnimatorTest, UnknownParameterOrStateWarnsOnceWithoutCrashing) {
    anim->SetTrigger("Nope");
    anim->SetTrigger("Nope");
    anim->SetBool("Nope", true);
    EXPECT_FALSE(anim->GetBool("Nope"));
    // Three calls through two different setters give one warning, so warnings are limited by
    // parameter name and not by call.
    EXPECT_EQ(CountLines("\"Nope\""), 1);
    anim->SetBool("RaiseHand", true);   // wrong kind
    EXPECT_EQ(CountLines("\"RaiseHand\""), 1);
    // A setter of the wrong kind leaves the parameter as it was.
    EXPECT_EQ(anim->GetInteger("RaiseHand"), 0);
    anim->Play("Nowhere");
    anim->Play("Nowhere");
    EXPECT_EQ(CountLines("Nowhere"), 1);
    EXPECT_TRUE(anim->IsInState("Idle"));

    // Without a controller the animator is in no state, yet it must accept parameters and get
    // through a frame.
    Animator* bare = Object::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Happy");
    EXPECT_FALSE(bare->IsInState("Idle"));
    Frames(1);
}

TEST_F(AnimatorTest, PlayJumpsAndReenablingStartsOver) {
    // The second argument is the starting point as a fraction of the clip, not in seconds.
    anim->Play("Cheer", 0.5f);
    EXPECT_TRUE(anim->IsInState("Cheer"));
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    anim->SetBool("Forward", true);
    // Switching the object off and on returns both state and parameters to their defaults. Had
    // Forward survived, the next frame would have gone on to Step.
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FALSE(anim->GetBool("Forward"));
}

TEST_F(AnimatorTest, StatesAddedAfterAssignmentAreBound) {
    // This frame runs before the new state is added, so its clip has to be bound later. The clip
    // moves Body, which none of the earlier clips touch.
    Frames(1);
    auto slump = AnimationClip::Create("Slump");
    slump->KeyPosition("Body", 0, {0, -0.3f, 0});
    c->AddState("Slump", slump);
    anim->Play("Slump");
    Frames(1);
    EXPECT_NEAR(model->Find("Body")->transform.localPosition.y, -0.3f, 1e-5f);
    // Idle has no clip, so Body must return to its rest height of 0.
    anim->Play("Idle");
    Frames(1);
    EXPECT_NEAR(model->Find("Body")->transform.localPosition.y, 0, 1e-5f);
}

TEST_F(AnimatorTest, EventsOfTheStateClipReachTheObject) {
    std::vector<std::string> got;
    cheer->AddEvent(0.5f, [&](Object& o) { got.push_back(o.name); });
    anim->SetTrigger("Happy");
    // Two seconds cover the one-second Cheer and some time back in Idle, so a single entry shows
    // that the event is not repeated after the state ends.
    engine.RunFor(2);
    EXPECT_EQ(got, (std::vector<std::string>{"Model"}));
}

TEST_F(AnimatorTest, EventThatDestroysTheAnimatorIsSafe) {
    cheer->AddEvent(0.1f, [](Object& o) { Object::Destroy(&o); });
    // Due at the same moment as the event that destroys the object, so both fall into one step of
    // the animator.
    cheer->AddEvent(0.1f, [](Object& o) { o.SetActive(false); });
    // Tells whether the object still exists, which the raw `model` pointer cannot do once the
    // object is gone.
    Ref<Object> alive(model);
    anim->SetTrigger("Happy");
    engine.RunFor(0.5);
    EXPECT_FALSE(alive);
}

TEST(AnimatorControllerTest, ValidateNamesEachAuthoringMistake) {
    auto c = AnimatorController::Create("Broken");
    // From here on nearly every line plants one mistake: a second "Up", a missing target, a
    // missing source, a transition without a condition, a bool test on a float and an undeclared
    // parameter.
    c->AddBool("Up").AddBool("Up").AddFloat("Speed");
    c->AddState("A");
    c->AddTransition("A", "Missing").If("Up");
    c->AddTransition("Ghost", "A").If("Up");
    c->AddTransition("A", "A");
    c->AddTransition("A", "A").If("Speed");
    c->AddTransition("A", "A").Greater("Unknown", 1);
    std::vector<std::string> problems = c->Validate();
    std::vector<std::string> expected = {"declared twice", "unknown state", "starts at an unknown state",
                                         "fires every frame", "cannot take", "unknown parameter"};
    for (auto& e : expected) {
        bool found = false;
        // A problem must contain the phrase as well as the controller's name; the order of the
        // problems does not matter.
        for (auto& p : problems) found = found || (p.find(e) != std::string::npos && p.find("Broken") != std::string::npos);
        EXPECT_TRUE(found) << "missing: " << e;
    }
    // A controller without states is reported too.
    EXPECT_FALSE(AnimatorController::Create("Empty")->Validate().empty());
}

class AnimationTest : public AnimFixture {};

TEST_F(AnimationTest, PlaysNamedClipsToTheirEnd) {
    auto flip = AnimationClip::Create("SolarPanelFlip");
    // The empty path is the object that holds the component. The clip turns it 180 degrees in half
    // a second, so 0.25 seconds give 90.
    flip->KeyRotation("", 0, {0, 0, 0}, Interpolation::Linear).KeyRotation("", 0.5f, {0, 0, 180}, Interpolation::Linear);
    auto back = AnimationClip::Create("SolarPanelFlipBack");
    back->KeyRotation("", 0, {0, 0, 180}, Interpolation::Linear).KeyRotation("", 0.5f, {0, 0, 0}, Interpolation::Linear);
    auto* a = model->AddComponent<Animation>();
    a->AddClip(flip);
    a->AddClip(back);
    EXPECT_EQ(a->clipCount(), 2);

    EXPECT_TRUE(a->Play("SolarPanelFlip"));
    EXPECT_TRUE(a->IsPlaying("SolarPanelFlip"));
    EXPECT_FALSE(a->IsPlaying("SolarPanelFlipBack"));
    engine.RunFor(0.25);
    EXPECT_NEAR(model->transform.LocalEulerAngles().z, 90, 0.5f);
    engine.RunFor(0.25);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_NEAR(model->transform.LocalEulerAngles().z, 180, 1e-2f) << "a finished clip holds its last frame";

    EXPECT_TRUE(a->Play("SolarPanelFlipBack"));
    engine.RunFor(1);
    // glm::quat takes w first, so this is the identity: the second clip has brought the model back
    // to no rotation.
    EXPECT_NEAR(glm::dot(model->transform.localRotation, glm::quat(1, 0, 0, 0)), 1, 1e-4f);

    EXPECT_FALSE(a->Play("Spin"));
    EXPECT_FALSE(a->Play("Spin"));
    // An unknown name makes Play return false on both calls but is logged once.
    EXPECT_EQ(CountLines("\"Spin\""), 1);
    EXPECT_FALSE(a->Play()) << "no default clip";
}

TEST_F(AnimationTest, LoopingClipKeepsPlayingAndStopHoldsThePose) {
    auto spin = AnimationClip::Create("Bob", 0, true);
    // Component 1 is y, so x must keep its rest value of 0.3 to the end.
    spin->SetCurve("Body/ArmR", ClipProperty::LocalPosition, 1, {{0, 0, Interpolation::Linear}, {1, 1, Interpolation::Linear}});
    auto* a = model->AddComponent<Animation>();
    // Clip and flag are set after the component is added but before the first frame, in time for
    // its Start.
    a->clip = spin;
    a->playAutomatically = true;
    engine.RunFor(2.5);
    EXPECT_TRUE(a->IsPlaying("Bob"));
    // The reported time keeps growing over the loops: 2.5, not the 0.5 that is sampled.
    EXPECT_NEAR(a->time(), 2.5f, 1e-3f);   // Start and the first step share a frame
    a->Stop();
    float y = arm->transform.localPosition.y;
    engine.Run(5);
    EXPECT_EQ(arm->transform.localPosition.y, y);
    EXPECT_NEAR(arm->transform.localPosition.x, 0.3f, 1e-6f);
}

}  // namespace

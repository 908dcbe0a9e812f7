/*
 * Checks the object and component core: lifecycle order, deferred destruction and scene loads,
 * lookup, per-frame dispatch, time, coroutine routines and rotation conventions. Probe components
 * write their lifecycle calls to a log that gCalls points to, and tests compare that log with the
 * expected order after stepping the engine. Awake and OnEnable come as soon as an object is live,
 * Start and Update come with a Step, and destruction and scene loads happen at its end, so where a
 * test places its Step is part of what it checks. The transform tests at the end need no engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace {

// Points at the running fixture's `calls` and is null outside a test. Probe::Note checks it, so
// calls that arrive after TearDown are dropped.
std::vector<std::string>* gCalls = nullptr;

// Records its lifecycle calls as "name:Call".
class Probe : public Component {
public:
    // AddComponent on a live object runs Awake before it returns, so the tag has to come in
    // through the constructor to be in the first log entries. Setting it afterwards works only
    // where Awake is still held back.
    explicit Probe(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    void Note(const char* what) {
        if (gCalls) gCalls->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (destroySelfOnUpdate) Object::Destroy(gameObject());
    }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;
    bool destroySelfOnUpdate = false;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    // Declared before `engine` and so destroyed after it.
    std::vector<std::string> calls;
    Engine engine;
};

Probe* MakeProbe(const std::string& name, Object* parent = nullptr) {
    return Object::Create(name, parent)->AddComponent<Probe>(name);
}

TEST_F(CoreTest, LooseObjectAwakensAtOnceAndStartsBeforeFirstUpdate) {
    Probe* p = MakeProbe("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // Start and the first Update fall in the same frame, Start first.
    engine.Step(1 / 60.f);
    EXPECT_EQ(calls.back(), "a:Start");
    EXPECT_EQ(p->updates, 1);
}

TEST_F(CoreTest, TemplateDefersLifecycleUntilBuiltThenChildrenFirst) {
    Template t{"root", [](Object& root) {
                   auto* r = root.AddComponent<Probe>();
                   // Awake has not run yet inside the build function, so it is not too late to set
                   // the tag. The child made below is held back too, even though MakeProbe uses
                   // the ordinary Object::Create.
                   r->tag = "root";
                   EXPECT_TRUE(gCalls->empty()) << "Awake must wait for the build to finish";
                   MakeProbe("child", &root);
               }};
    Object* o = Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(o->transform.Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(calls, (std::vector<std::string>{"child:Awake", "child:OnEnable", "root:Awake", "root:OnEnable"}));
}

TEST_F(CoreTest, InactiveObjectAwakensOnFirstActivationAndStartsThen) {
    Object* o = Object::Create("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    p->tag = "o";
    engine.Run(2);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(calls.back(), "o:Start");
}

// Covers three ways to be kept waiting: an object that was never active, a component switched off
// before its first frame, and an object switched on by another component's Start.
TEST_F(CoreTest, WaitingComponentsStartOnceSwitchedOnHoweverLongTheyWaited) {
    auto started = [&](const std::string& tag) {
        return std::find(calls.begin(), calls.end(), tag + ":Start") != calls.end();
    };
    Object* hidden = Object::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("a");
    Probe* off = MakeProbe("b");
    off->SetEnabled(false);
    // A Start that switches a waiting object on: that one starts the next frame.
    struct Opener : Component {
        Object* target = nullptr;
        void Start() override { target->SetActive(true); }
    };
    Object* later = Object::Create("later");
    later->SetActive(false);
    later->AddComponent<Probe>("c");
    Object::Create("opener")->AddComponent<Opener>()->target = later;

    // Opener's Start activates `later` in the middle of this frame, which is too late for c to
    // start in it.
    engine.Step(1 / 60.f);
    EXPECT_FALSE(started("c"));
    engine.Step(1 / 60.f);
    EXPECT_TRUE(started("c"));
    engine.Run(5);
    EXPECT_FALSE(started("a"));
    EXPECT_FALSE(started("b"));
    hidden->SetActive(true);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(started("a"));
    off->SetEnabled(true);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(started("b"));
}

// Disabling runs from the parent down and enabling from the children up, so a parent is enabled
// only once its children are. The child keeps its own activeSelf throughout; only
// activeInHierarchy follows the parent.
TEST_F(CoreTest, DeactivatingParentDisablesParentsFirstAndStopsUpdates) {
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", parent->gameObject());
    engine.Step(1 / 60.f);
    calls.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    engine.Step(1 / 60.f);
    EXPECT_EQ(child->updates, 1);
    calls.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:OnEnable", "p:OnEnable"}));
}

TEST_F(CoreTest, RefAnswersNullOnlyAfterDeferredDestroy) {
    Probe* p = MakeProbe("a");
    Ref<Probe> ref(p);
    Ref<Object> objRef(p->gameObject());
    // Only marks the object. The Ref keeps answering for the rest of the frame and turns null once
    // the Step has carried out the destruction, with OnDestroy as the last call logged.
    Object::Destroy(p->gameObject());
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    engine.Step(1 / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(calls.back(), "a:OnDestroy");
    EXPECT_EQ(p, p);  // pointer value only; never dereferenced
}

TEST_F(CoreTest, SelfDestroyDuringUpdateIsSafeAndSkipsLaterUpdates) {
    Probe* a = MakeProbe("a");
    // Created after a, so it is updated after a has marked itself for destruction. Its count of 1
    // shows that the frame's walk goes on and does not skip the neighbour.
    Probe* b = MakeProbe("b");
    Ref<Probe> ra(a), rb(b);
    a->destroySelfOnUpdate = true;
    engine.Step(1 / 60.f);
    EXPECT_FALSE(ra);
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->updates, 1);
    engine.Step(1 / 60.f);
    EXPECT_EQ(rb->updates, 2);
}

TEST_F(CoreTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Probe* spawned = nullptr;
        void Update() override {
            // The check on `spawned` limits this to one object. Its count stays 0 in the frame
            // that made it and is 1 after the next.
            if (!spawned) spawned = MakeProbe("late");
        }
    };
    auto* s = Object::Create("s")->AddComponent<Spawner>();
    engine.Step(1 / 60.f);
    ASSERT_TRUE(s->spawned);
    EXPECT_EQ(s->spawned->updates, 0);
    engine.Step(1 / 60.f);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(CoreTest, SceneLoadReplacesActiveSceneAndKeepsSurvivors) {
    // Build indices follow the order of registration: Splash is 0 and Game is 1. LoadSceneNow acts
    // at once, while LoadScene below only leaves a request.
    SceneManager::Register("Splash", [](Scene&) { MakeProbe("splashThing"); });
    SceneManager::Register("Game", [](Scene&) { MakeProbe("gameThing"); });
    engine.LoadSceneNow(0);
    // Created while Splash is active, so it would go with that scene if DontDestroyOnLoad did not
    // take it out.
    Probe* keeper = MakeProbe("keeper");
    Object::DontDestroyOnLoad(keeper->gameObject());
    Ref<Probe> keep(keeper);
    Ref<Object> splash(SceneManager::FindObject("splashThing"));
    ASSERT_TRUE(splash);

    SceneManager::LoadScene("Game");
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Splash") << "loads wait for the end of the frame";
    engine.Step(1 / 60.f);
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Game");
    EXPECT_EQ(SceneManager::ActiveScene()->buildIndex, 1);
    EXPECT_FALSE(splash);
    EXPECT_TRUE(keep);
    EXPECT_NE(SceneManager::FindObject("gameThing"), nullptr);
    EXPECT_NE(SceneManager::FindObject("keeper"), nullptr);
}

TEST_F(CoreTest, UnknownSceneIsLoggedAndIgnored) {
    SceneManager::Register("Only", [](Scene&) {});
    engine.LoadSceneNow(0);
    // Neither request can be met: no scene has this name, and with one scene registered 7 is out
    // of range. The active scene must outlast both.
    SceneManager::LoadScene("Nope");
    SceneManager::LoadScene(7);
    engine.Step(1 / 60.f);
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Only");
    EXPECT_TRUE(Log::Contains("no scene named 'Nope'"));
}

TEST_F(CoreTest, FindByPathAndReparentKeepsWorldPose) {
    Object* root = Object::Create("Canvas");
    Object* panel = Object::Create("Panel", root);
    Object* claim = Object::Create("Claim", panel);
    EXPECT_EQ(SceneManager::FindObject("Canvas/Panel/Claim"), claim);
    EXPECT_EQ(claim->Path(), "Canvas/Panel/Claim");
    EXPECT_EQ(SceneManager::FindObject("Canvas/Nope"), nullptr);

    panel->transform.localPosition = {10, 0, 0};
    panel->transform.SetLocalEulerAngles({0, 90, 0});
    // The panel's yaw of 90 turns local {0, 0, 1} into {1, 0, 0}, so the claim stands at {11, 0,
    // 0} in the world. Detaching must rewrite its local position to that, or it would jump to {0,
    // 0, 1}.
    claim->transform.localPosition = {0, 0, 1};
    glm::vec3 before = claim->transform.Position();
    claim->SetParent(nullptr);
    EXPECT_NEAR(glm::distance(claim->transform.Position(), before), 0, 1e-5);
    EXPECT_EQ(SceneManager::FindObject("Claim"), claim);
}

TEST_F(CoreTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    Probe* p = MakeProbe("a");
    p->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), p);
}

// The frame visits only components with an Update or LateUpdate of their own, in creation
// order, and one destroyed mid-frame is skipped by both.
class LateOnly : public Component {
public:
    void LateUpdate() override { gCalls->push_back(gameObject()->name + ":Late"); }
};
class Both : public LateOnly {
public:
    void Update() override {
        gCalls->push_back(gameObject()->name + ":Update");
        if (destroyOther) Object::Destroy(destroyOther);
    }
    Object* destroyOther = nullptr;
};
class Quiet : public Component {};

TEST_F(CoreTest, UpdatesAndLateUpdatesReachTheTypesThatHaveThemInCreationOrder) {
    // Settled at compile time from the component's type. An override inherited from a base class
    // counts; the empty defaults of Component do not.
    static_assert(!HasOwnUpdate<Quiet>() && !HasOwnLateUpdate<Quiet>());
    static_assert(!HasOwnUpdate<LateOnly>() && HasOwnLateUpdate<LateOnly>());
    static_assert(HasOwnUpdate<Both>() && HasOwnLateUpdate<Both>(), "inherited LateUpdate counts");
    auto* first = Object::Create("A")->AddComponent<Both>();
    Object::Create("B")->AddComponent<LateOnly>();
    Object::Create("Q")->AddComponent<Quiet>();
    Object* c = Object::Create("C");
    c->AddComponent<Both>();
    engine.Run(1);
    // The Updates all come before the first LateUpdate, and Q, which has neither, leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Update", "C:Update", "A:Late", "B:Late", "C:Late"}));
    calls.clear();
    // A is updated before C, so C is already marked when its turn comes and gets neither call in
    // that frame.
    first->destroyOther = c;
    engine.Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Update", "A:Late", "B:Late"}));
    calls.clear();
    // C is gone by now, so the pointer must be cleared before A's next Update would pass it to
    // Destroy again.
    first->destroyOther = nullptr;
    Object::Create("D")->AddComponent<LateOnly>();
    engine.Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Update", "A:Late", "B:Late", "D:Late"}));
}

TEST_F(CoreTest, TimeScaleScalesDeltaButNotUnscaled) {
    Time::timeScale = 0.5f;
    // Sixty frames of 1/60 s make one unscaled second and, at a scale of 0.5, half a second of
    // game time.
    engine.Run(60);
    EXPECT_NEAR(Time::time, 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-4);
    EXPECT_EQ(Time::frameCount, 60);
}

// --- timed routines ---

class Countdown : public Component {
public:
    std::vector<int> shown;
    bool done = false;
    // A coroutine that uses `this` after each wait, so it must not be resumed once its component
    // is destroyed. It shows 3 at once, 2 after one second and 1 after two, and is done after
    // three.
    Routine Run() {
        for (int i = 3; i > 0; --i) {
            shown.push_back(i);
            co_await WaitForSeconds{1};
        }
        done = true;
    }
    Routine Inner(std::vector<std::string>* log) {
        log->push_back("inner-start");
        co_await WaitForSecondsRealtime{0.5f};
        log->push_back("inner-end");
    }
    // The shared_ptr is taken by value, so the suspended routine holds its own share of the flag.
    // `log` is a plain pointer, and the caller must keep the vector alive until the routine ends.
    Routine UntilFlag(std::shared_ptr<bool> flag, std::vector<std::string>* log) {
        WaitUntil raised{[flag] { return *flag; }};
        co_await raised;
        log->push_back("raised");
    }
    Routine Outer(std::vector<std::string>* log) {
        log->push_back("outer-start");
        co_await Inner(log);
        log->push_back("outer-end");
        co_await NextFrame{};
        log->push_back("after-frame");
    }
};

TEST_F(CoreTest, RoutineRunsAtOnceToFirstWaitThenByScaledTime) {
    auto* c = Object::Create("c")->AddComponent<Countdown>();
    c->StartRoutine(c->Run());
    EXPECT_EQ(c->shown, std::vector<int>{3});
    // One frame short of a second, so the wait must still hold; the sixtieth frame ends it. The
    // 120 frames after that cover the two waits that are left.
    engine.Run(59);
    EXPECT_EQ(c->shown.size(), 1u);
    engine.Run(1);
    EXPECT_EQ(c->shown, (std::vector<int>{3, 2}));
    engine.Run(120);
    EXPECT_TRUE(c->done);
}

TEST_F(CoreTest, RoutineWaitsForScaledTimeOnlyWhenScaled) {
    auto* c = Object::Create("c")->AddComponent<Countdown>();
    // With game time standing still, the one-second wait never ends, however many frames run.
    // Inner's realtime wait of 0.5 s is over after 30 frames.
    Time::timeScale = 0;
    c->StartRoutine(c->Run());
    engine.Run(300);
    EXPECT_EQ(c->shown.size(), 1u);
    std::vector<std::string> log;
    c->StartRoutine(c->Inner(&log));
    engine.Run(30);
    EXPECT_EQ(log.back(), "inner-end") << "realtime waits ignore the time scale";
}

TEST_F(CoreTest, NestedRoutineRunsToItsEndBeforeOuterContinues) {
    auto* c = Object::Create("c")->AddComponent<Countdown>();
    std::vector<std::string> log;
    c->StartRoutine(c->Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // The inner wait ends on the thirtieth frame and the outer routine goes on in that same frame,
    // up to NextFrame, which holds it back for one more.
    engine.Run(30);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    engine.Run(1);
    EXPECT_EQ(log.back(), "after-frame");
}

TEST_F(CoreTest, WaitUntilWithCapturesResumesOnceTheConditionHolds) {
    auto* c = Object::Create("c")->AddComponent<Countdown>();
    auto flag = std::make_shared<bool>(false);
    std::vector<std::string> log;
    c->StartRoutine(c->UntilFlag(flag, &log));
    engine.Run(5);
    EXPECT_TRUE(log.empty());
    *flag = true;
    engine.Run(1);
    EXPECT_EQ(log, std::vector<std::string>{"raised"});
}

TEST_F(CoreTest, RoutineStopsWithItsOwner) {
    auto* c = Object::Create("c")->AddComponent<Countdown>();
    c->StartRoutine(c->Run());
    c->gameObject()->SetActive(false);
    // 240 frames are four seconds, more than the three the countdown needs, so a routine that
    // still ran would have added to `shown`.
    engine.Run(240);
    EXPECT_EQ(c->shown.size(), 1u);

    auto* d = Object::Create("d")->AddComponent<Countdown>();
    d->StartRoutine(d->Run());
    Object::Destroy(d->gameObject());
    engine.Run(240);   // must not touch the destroyed component
    SUCCEED();
}

// --- transforms ---

struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
};

TEST(TransformTest, EulerConventionMatchesTheAxes) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},     // yaw right
        {{90, 0, 0}, {0, -1, 0}},    // positive pitch looks down
        {{-90, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 0, 1}},     // roll leaves forward alone
    };
    for (const auto& c : cases) {
        glm::vec3 f = Transform::Euler(c.euler) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-5) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // Roll does not show in the forward vector, so its direction is checked on the up vector: 90
    // degrees turns +Y to -X.
    glm::vec3 up = Transform::Euler({0, 0, 90}) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(up, glm::vec3(-1, 0, 0)), 0, 1e-5);
}

// The multiplied-out form is yaw x pitch x roll about the axes, for any angles.
TEST(TransformTest, EulerIsYawTimesPitchTimesRoll) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-75, 190, 33}, {90, 90, 90}, {0, 0, -400}, {123.4f, -5.6f, 78.9f}};
    for (const auto& e : cases) {
        auto axis = [](float degrees, glm::vec3 a) { return glm::angleAxis(glm::radians(degrees), a); };
        // The rightmost factor applies first: roll, then pitch, then yaw.
        glm::quat expected = axis(e.y, {0, 1, 0}) * axis(e.x, {1, 0, 0}) * axis(e.z, {0, 0, 1});
        glm::quat q = Transform::Euler(e);
        // Compares the components themselves, so the sign must agree too; -q is the same rotation
        // but would fail here.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], expected[i], 1e-6f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformTest, EulerReadsBackInZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {45, 180, 5}, {350, 1, 359}};
    for (const auto& e : cases) {
        // Negative angles come back wrapped, so -10 reads as 350. The angles are not compared with
        // `e` directly, because different triples can describe one rotation; both are turned into
        // quaternions again.
        glm::vec3 back = Transform::ToEuler(Transform::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
        glm::quat a = Transform::Euler(e), b = Transform::Euler(back);
        // q and -q describe the same rotation, so a dot product of -1 is as good a match as 1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5);
    }
}

}  // namespace

/*
 * Checks the fade overlay and two components that change the scene after a delay, on a bare Engine
 * whose time the tests advance with RunFor or Step. MakeTransition builds the overlay by hand;
 * fades are then started through static functions and observed through Transition::instance. Most
 * timings are bracketed: one run stops just short of the due moment and the next one passes it.
 */
#include <gtest/gtest.h>

#include "adlayer/LoadSceneManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Splash.h"
#include "game/Transition.h"

namespace {

class TransitionTest : public ::testing::Test {
protected:
    // The instance is static and shared by the tests, so it is cleared first; a Transition that
    // finds another in place destroys itself.
    void SetUp() override { Transition::instance.reset(); }

    Transition* MakeTransition(const char* name = "Transition") {
        // Declared outside the inner block so that the BuildScope has closed before the pointer is
        // returned.
        Transition* t = nullptr;
        {
            BuildScope build;   // fields are set before Awake, as a template would
            Object* root = Object::Create(name);
            t = root->AddComponent<Transition>();
            t->canvas = Ref<Canvas>(root->AddComponent<Canvas>());
            Object* black = Object::Create("Black", root);
            t->blackImg = Ref<Image>(black->AddComponent<Image>());
            t->blackImg->color = Colors::Black;
            // Starts transparent with the canvas off, so a change in either shows that a fade
            // caused it.
            t->blackImg->color.a = 0;
            t->canvas->SetEnabled(false);
        }
        return t;
    }
    float Alpha() { return Transition::instance->blackImg->color.a; }
    bool CanvasOn() { return Transition::instance->canvas->enabled(); }

    Engine engine;
};

TEST_F(TransitionTest, FadeInCallsBackAtOnceWhileTheScreenIsStillClear) {
    MakeTransition();
    bool called = false;
    // Starts at -1 so that the comparison with 0 cannot pass unless the callback stored a value.
    float alphaAtCall = -1;
    Transition::FadeIn([&] { called = true, alphaAtCall = Alpha(); }, 0.5f);
    EXPECT_TRUE(called);
    EXPECT_EQ(alphaAtCall, 0);
    EXPECT_TRUE(CanvasOn());
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    engine.RunFor(1.0);
    EXPECT_TRUE(CanvasOn()) << "only a fade-out disables the overlay";
}

TEST_F(TransitionTest, FadeOutDisablesTheOverlayThenCallsBackWhenDone) {
    MakeTransition();
    int calls = 0;
    Transition::FadeOut([&] { ++calls; }, 0.5f);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_TRUE(CanvasOn());
    // The fade lasts 0.5 s: at 0.45 s nothing may have fired, and at 0.55 s the callback must have
    // run exactly once.
    engine.RunFor(0.45);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(CanvasOn());
    engine.RunFor(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(CanvasOn());
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(TransitionTest, OverlappingFadesBothRunToTheirEnds) {
    MakeTransition();
    bool outDone = false;
    // The fades end at 0.4 s and 0.5 s, so 0.6 s covers both; the null callback must be accepted
    // too.
    Transition::FadeIn(nullptr, 0.4f);
    Transition::FadeOut([&] { outDone = true; }, 0.5f);
    engine.RunFor(0.6);
    EXPECT_TRUE(outDone);
    EXPECT_FALSE(CanvasOn());
}

TEST_F(TransitionTest, ASecondTransitionDestroysItselfAndTheFirstKeepsWorking) {
    Transition* first = MakeTransition("First");
    // A Ref tests false once its object is destroyed, so it can still be asked after the step,
    // when a raw pointer would dangle.
    Ref<Object> second(MakeTransition("Second")->gameObject());
    engine.Step(1 / 60.f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Transition::instance.get(), first);
    Transition::FadeIn(nullptr, 0.2f);
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(TransitionTest, SplashLoadsTheGameSceneAfterItsDuration) {
    SceneManager::Register("Splash", [](Scene&) { Object::Create("Splash")->AddComponent<Splash>(); });
    SceneManager::Register("Game", [](Scene&) { Object::Create("Driver"); });
    // Relies on build indices following the order of registration: Splash is 0 and Game is 1.
    engine.LoadSceneNow(0);
    engine.RunFor(1.95);
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Splash");
    engine.RunFor(0.1);
    EXPECT_EQ(SceneManager::ActiveScene()->buildIndex, 1);
}

TEST_F(TransitionTest, LoadSceneManagerLoadsItsNamedSceneAfterItsDelay) {
    SceneManager::Register("Intro", [](Scene&) {
        auto* l = Object::Create("Loader")->AddComponent<LoadSceneManager>();
        l->delay = 1;
        l->sceneName = "Menu";
    });
    SceneManager::Register("Menu", [](Scene&) {});
    engine.LoadSceneNow(0);
    // The delay is 1 s, so Intro must still be active at 0.95 s and Menu at 1.05 s.
    engine.RunFor(0.95);
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Intro");
    engine.RunFor(0.1);
    EXPECT_EQ(SceneManager::ActiveScene()->name, "Menu");
}

}  // namespace

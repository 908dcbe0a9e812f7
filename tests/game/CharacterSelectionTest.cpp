/*
 * Plays through the choice between two teacher avatars with simulated finger taps and checks
 * positions, animation flags, sounds and the hand-over to the game. SetUp builds a small scene by
 * hand and runs a few frames until the screen is showing. Tests then tap an avatar through the
 * main camera and advance the engine by fixed times, comparing each avatar with its front and back
 * spot. Confirming stores the choice, starts a timed celebration and finally lets the driver fade
 * to its level.
 */
#include "MenuTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "content/CharacterSelectionScreen.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/CharacterSelection.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Teacher.h"
#include "game/Transition.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A fresh install in a game scene of its own: the driver with one day of one level, the
// main camera with the rig, the fade, the sound player, an analytics manager that only
// logs the events, and the teacher-choice screen under a test root.
class CharacterSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before anything else is built, so that no saved choice from an earlier test hides
        // the screen.
        backend = StartFreshInstall();
        transition = MakeFade();
        MakeSoundPlayerWithSilentClick();
        MakeLoggingAnalytics();

        gm = MakeDriver();
        Day day;
        day.subjectDatas.push_back({"Maths", 0, 10, 20, false});
        day.levelsData.push_back(Slot(LevelType::AskTheClass));
        // The driver needs this day with its one level so that it has something to start after the
        // choice is confirmed.
        gm->days = {day};
        gm->mainCam = Ref<Camera>(MakeMainCamera());

        Object* testRoot = Object::Create("TestRoot");
        cs = BuildCharacterSelectionScreen(*testRoot);
        // The driver must have the screen and the camera before the first frame runs, because it
        // is the driver that shows the screen.
        gm->characterSelection = Ref<Object>(cs->gameObject());
        engine.Run(3);   // the driver shows the screen; the screen starts; the rig cuts to its camera
    }
    void TearDown() override { EndFreshInstall(); }

    Teacher* male() { return cs->maleTeach.get(); }
    Teacher* female() { return cs->femaleTeach.get(); }
    glm::vec3 Pos(Teacher* t) { return t->gameObject()->transform.Position(); }
    bool Flag(Teacher* t, const char* name) { return t->animator->GetBool(name); }
    // Tells only whether the button is visible. After confirming it stays visible but can no
    // longer be pressed.
    bool ConfirmShown() { return cs->confirmButton->activeSelf(); }

    // A tap on the avatar's chest, through the main camera, as a finger would give it.
    void Tap(Teacher* t) {
        // The point is worked out once and used for both press and release, so the finger does not
        // drift if the avatar begins to move. The 1.1 is added above the avatar's own position.
        glm::vec3 p = gm->mainCam->WorldToScreenPoint(Pos(t) + glm::vec3(0, 1.1f, 0));
        Input::InjectPointer(PointerAction::Down, {p.x, p.y});
        // Press and release each get a frame of their own, so one Tap also moves time on by 2/60
        // s, about 0.033 s.
        engine.Step(kDt);
        Input::InjectPointer(PointerAction::Up, {p.x, p.y});
        engine.Step(kDt);
    }

    // A member, so it exists before SetUp creates the first object and is still there while
    // TearDown runs.
    Engine engine;
    std::shared_ptr<RecordingBackend> backend;
    Transition* transition = nullptr;
    GameManager* gm = nullptr;
    CharacterSelection* cs = nullptr;
};

TEST_F(CharacterSelectionTest, StartsWithBothAvatarsBackAndNoConfirmButton) {
    EXPECT_TRUE(cs->gameObject()->activeSelf());
    EXPECT_TRUE(cs->cam->activeSelf());
    EXPECT_FALSE(ConfirmShown());
    // The front spot is one step towards where each avatar looks (the camera).
    EXPECT_NEAR(glm::distance(cs->maleFrontPos, cs->maleBackPos), 1.0f, 1e-4f);
    // The avatars look towards smaller z, so stepping forward lowers z and brings them nearer the
    // camera.
    EXPECT_LT(cs->maleFrontPos.z, cs->maleBackPos.z);
    EXPECT_LT(glm::distance(gm->mainCam->transform().Position(), cs->maleFrontPos),
              glm::distance(gm->mainCam->transform().Position(), cs->maleBackPos));
}

TEST_F(CharacterSelectionTest, TappingTheSameAvatarTwiceClicksTwiceAndStepsOnce) {
    Tap(male());
    EXPECT_TRUE(ConfirmShown());
    EXPECT_TRUE(Flag(male(), "Forward"));
    engine.RunFor(0.5);
    EXPECT_NEAR(glm::distance(Pos(male()), cs->maleFrontPos), 0.0f, 1e-4f);
    EXPECT_FALSE(Flag(male(), "Forward"));

    Tap(male());
    // The second tap is still heard as a click, but the Forward flag stays down because this
    // avatar is already the chosen one.
    EXPECT_EQ(CountLog("ButtonClick"), 2);
    EXPECT_FALSE(Flag(male(), "Forward"));
    // Another full step time, so a step that began late would show as a changed position.
    engine.RunFor(0.5);
    EXPECT_NEAR(glm::distance(Pos(male()), cs->maleFrontPos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pos(female()), cs->femaleBackPos), 0.0f, 1e-4f);
    EXPECT_EQ(cs->touchedCharacter.get(), male()->gameObject());
}

TEST_F(CharacterSelectionTest, TappingTheOtherAvatarSwapsThemInHalfASecond) {
    Tap(male());
    // Longer than the half-second step, so the male avatar stands at the front before the swap
    // begins.
    engine.RunFor(0.6);
    Tap(female());
    EXPECT_EQ(cs->touchedCharacter.get(), female()->gameObject());

    engine.RunFor(0.2);   // under way: both flags up, both between their spots
    EXPECT_TRUE(Flag(female(), "Forward"));
    EXPECT_TRUE(Flag(male(), "Backward"));
    // The spots are about 1 unit apart, so 0.05 is enough to prove that the avatar has left its
    // starting place.
    EXPECT_GT(glm::distance(Pos(female()), cs->femaleBackPos), 0.05f);
    EXPECT_GT(glm::distance(Pos(male()), cs->maleFrontPos), 0.05f);

    engine.RunFor(0.32);   // 0.5 s after the tap, both have arrived
    EXPECT_NEAR(glm::distance(Pos(female()), cs->femaleFrontPos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pos(male()), cs->maleBackPos), 0.0f, 1e-4f);
    EXPECT_FALSE(Flag(female(), "Forward"));
    EXPECT_FALSE(Flag(male(), "Backward"));
}

TEST_F(CharacterSelectionTest, SwappingBackMidStepLandsCleanly) {
    Tap(male());
    engine.RunFor(0.6);
    Tap(female());
    engine.RunFor(0.2);
    Tap(male());   // before the swap has finished
    // Counted from the second tap: both avatars finish within half a second even though they
    // turned round partway.
    engine.RunFor(0.55);
    EXPECT_NEAR(glm::distance(Pos(male()), cs->maleFrontPos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pos(female()), cs->femaleBackPos), 0.0f, 1e-4f);
    // Each avatar had its step reversed, so a flag left up from the interrupted step would keep it
    // walking on the spot.
    for (Teacher* t : {male(), female()}) {
        EXPECT_FALSE(Flag(t, "Forward"));
        EXPECT_FALSE(Flag(t, "Backward"));
    }
}

TEST_F(CharacterSelectionTest, ATapOnTheConfirmButtonIsNotATapOnTheAvatarBehindIt) {
    Tap(male());
    engine.RunFor(0.6);
    // Remembered so that an extra click afterwards would reveal that the tap had also reached the
    // avatar.
    int clicks = CountLog("ButtonClick");
    // Put the button over the female avatar and tap there: the button takes it.
    glm::vec3 p = gm->mainCam->WorldToScreenPoint(Pos(female()) + glm::vec3(0, 1.1f, 0));
    auto* rt = cs->confirmButton->GetComponent<RectTransform>();
    Canvas* canvas = rt->canvas();
    // Turns screen pixels into canvas units. With a scale factor of 2, for example, pixel (600,
    // 400) becomes (300, 200).
    glm::vec2 ref = glm::vec2(p.x, p.y) / canvas->scaleFactor();
    // With both anchors at the canvas corner (0, 0), anchoredPosition counts from that corner, as
    // the screen point does.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = ref;
    // Gives the moved button a frame in its new place before the finger comes down.
    engine.Step(kDt);
    Input::InjectPointer(PointerAction::Down, {p.x, p.y});
    engine.Step(kDt);
    Input::InjectPointer(PointerAction::Up, {p.x, p.y});
    engine.Step(kDt);
    EXPECT_EQ(cs->touchedCharacter.get(), male()->gameObject());
    EXPECT_EQ(CountLog("ButtonClick"), clicks);
    EXPECT_TRUE(cs->confirmed());
}

struct ConfirmCase {
    const char* name;
    bool male;
    // The number expected in the saved settings: 0 for the male teacher and 1 for the female one.
    int stored;
    // Without the "Kelto_" prefix, which the test adds before it searches the log.
    const char* eventName;
    const char* cheer;
};
// GoogleTest finds this by overload and prints the case's name; without it, a failure would show
// the struct as raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }


class CharacterSelectionConfirmTest : public CharacterSelectionTest,
                                      public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(CharacterSelectionConfirmTest, StoresCheersAndHandsOverOnTime) {
    const ConfirmCase& c = GetParam();
    Teacher* chosen = c.male ? male() : female();
    Teacher* other = c.male ? female() : male();
    Tap(chosen);
    engine.RunFor(0.6);
    // Taken before the click, to show that only the chosen teacher's face changes.
    Expression otherFace = other->GetExpression();

    cs->confirmButton->GetComponent<Button>()->Click();
    // The fallback of -1 matches neither stored value, so a missing entry cannot pass for a
    // choice.
    EXPECT_EQ(Prefs::GetInt("IsCharacterSelected", -1), c.stored);
    EXPECT_EQ(backend->Count("ConfirmChime"), 1);
    EXPECT_TRUE(ConfirmShown());
    EXPECT_FALSE(cs->confirmButton->GetComponent<Button>()->interactable);
    EXPECT_EQ(CountLog(std::string("Kelto_") + c.eventName), 1);
    EXPECT_EQ(chosen->GetExpression(), Expression::Shocked);
    EXPECT_EQ(other->GetExpression(), otherFace);
    // Either answer is right on this frame, because the blend into the Happy state may still be
    // running.
    EXPECT_TRUE(chosen->animator->IsInState("Happy") || chosen->animator->IsInTransition());

    // Times count from the click. The cheer must fall between 0.85 and 0.95 s, the change to the
    // happy face between 0.95 and 1.05 s, and the start of the fade between 1.45 and 1.55 s.
    engine.RunFor(0.85);
    EXPECT_EQ(backend->Count(c.cheer), 0);
    EXPECT_EQ(chosen->GetExpression(), Expression::Shocked) << "0.85 s";
    engine.RunFor(0.1);   // 0.95 s
    EXPECT_EQ(backend->Count(c.cheer), 1);
    EXPECT_EQ(chosen->GetExpression(), Expression::Shocked);
    engine.RunFor(0.1);   // 1.05 s
    EXPECT_EQ(chosen->GetExpression(), Expression::Happy);

    engine.RunFor(0.4);   // 1.45 s: still ours
    EXPECT_FALSE(transition->canvas->enabled());
    engine.RunFor(0.1);   // 1.55 s: the driver's fade has begun
    EXPECT_TRUE(transition->canvas->enabled());
    engine.RunFor(0.6);
    EXPECT_FALSE(cs->gameObject()->activeSelf());
    EXPECT_NE(gm->currentLevel.get(), nullptr);
    // Counted again at 2.15 s, to be sure the cheer did not play a second time during the fade.
    EXPECT_EQ(backend->Count(c.cheer), 1);
}

INSTANTIATE_TEST_SUITE_P(Teachers, CharacterSelectionConfirmTest,
                         ::testing::Values(ConfirmCase{"Male", true, 0, "Male_Teacher_Confirmed", "MaleHurray"},
                                           ConfirmCase{"Female", false, 1, "FeMale_Teacher_Confirmed", "FemaleHurray"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterSelectionTest, AfterConfirmingTapsNoLongerMoveTheAvatars) {
    Tap(female());
    engine.RunFor(0.6);
    // Called directly instead of through the button, so that only the effect on later taps is
    // under test.
    cs->Confirm();
    Tap(male());
    engine.RunFor(0.6);
    EXPECT_NEAR(glm::distance(Pos(male()), cs->maleBackPos), 0.0f, 1e-4f);
    EXPECT_EQ(GameData::GetCharacterType(), CharacterType::Female);
}

}  // namespace

/*
 * Plays a whole fight level inside a running game and checks how taps, sprays, ads and the bot
 * bring it to its end. A test starts the level with StartFight, passes the opening delay with
 * ToChoices, then either taps the shared bar full or fills the fighters' own bars with the
 * extinguisher, and follows the timed ending to the next level. Remote flags, sound, ad and
 * preview-day settings are static, so a flag that differs from the default here is set between
 * SetUp and StartFight.
 */
#include "tasks/TaskFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/StudentModel.h"
#include "tasks/BreakTheFight/BreakTheFightLevel.h"
#include "tasks/BreakTheFight/BreakTheFightLevelTemplate.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"
#include "tasks/TaskList.h"

namespace {

class BreakTheFightTest : public TaskFixture {
protected:
    BreakTheFightTest() : TaskFixture(5) {}
    void SetUp() override {
        TaskFixture::SetUp();
        // Without the ad, SprayButton works at once. A test that wants the ad sets the flag after
        // this line has cleared it and before StartFight, because the icons are checked as soon as
        // the level is up.
        FbRemoteValues::sprayRewardAdEnabled = false;
        Settings::SetIsSfx(true);
    }
    void TearDown() override {
        FbRemoteValues::ResetDefaults();
        TaskFixture::TearDown();
    }

    // A day of the fight and two practice levels after it, so the fight's end moves on
    // to level 1 of the same day.
    void StartFight(bool withAds = false, int previewDay = 0) {
        Day d = MakeDay(1, 1, "BreakTheFightLevel");
        Day rest = MakeDay(2, 0, "PracticeLevel");
        // The fight is level 0, with levels 1 and 2 behind it, so a next level asked for twice
        // would show up as level 2.
        d.levelsData.insert(d.levelsData.end(), rest.levelsData.begin(), rest.levelsData.end());
        GameData::SetCharacterType(CharacterType::Female);
        GameManager::SetPreviewDayNum(previewDay);
        StartGame({d}, !withAds);
        if (withAds) fake = StartAds();
        ASSERT_TRUE(L());
        fight = Ref<BreakTheFightLevel>(L());
    }
    BreakTheFightLevel* L() { return gm().currentLevel.As<BreakTheFightLevel>().get(); }
    FightView V() { return fight->View(); }
    void ToChoices() {
        fight->BreakTheFightButton();
        EXPECT_EQ(V().phase, FightView::Phase::Starting);
        Wait(BreakTheFightLevel::kChoiceDelay + 0.05);
        ASSERT_EQ(V().phase, FightView::Phase::Choosing);
    }
    // Taps break-it-up until the fight breaks, with no time between the taps.
    int TapUntilBroken() {
        // With no frame between taps the bar can't drain, so this needs fewer taps than real play.
        // The limit of 200 ends the loop if the bar never fills.
        int taps = 0;
        while (!fight->fightOver() && taps < 200) fight->BreakItUpButton(), ++taps;
        return taps;
    }
    RaycastHit HitOn(int fighter) {
        // A hit built by hand, with no ray or camera: the collider tells which fighter is hit, and
        // the point lies one unit above the model's origin. The fill tests therefore don't depend
        // on aim.
        RaycastHit hit;
        StudentModel* m = fight->students[fighter]->model.get();
        hit.collider = Ref<Collider>(m->gameObject()->GetComponentInChildren<Collider>());
        hit.point = m->gameObject()->transform.Position() + glm::vec3(0, 1, 0);
        return hit;
    }
    // `frames` spraying frames on a fighter, driven straight through the tool.
    void Spray(int fighter, int frames) {
        // Each call is one frame of spray, worth about 1/60 of a bar: 30 calls give about 0.5 and
        // 60 about a full bar. Tests use 61 so that rounding can't leave a bar just short. No Step
        // runs in between, so no bar drains meanwhile.
        for (int i = 0; i < frames; ++i) fight->fireExtinguisher->ShootAction(HitOn(fighter));
    }
    float FillOf(int fighter) { return fight->students[fighter]->Fill(); }
    glm::vec2 PointOf(const std::string& path) {
        Object* o = fight->gameObject()->FindDeep(path);
        return o ? o->GetComponent<RectTransform>()->ScreenCenter() : glm::vec2(0);
    }
    void Press(glm::vec2 at) { Input::InjectPointer(PointerAction::Down, at); }
    void Move(glm::vec2 at) { Input::InjectPointer(PointerAction::Move, at); }
    void Release(glm::vec2 at) { Input::InjectPointer(PointerAction::Up, at); }
    glm::vec2 Middle() { return {270, 480}; }

    // Turns false once the game replaces the level, so a test that waits past the ending has to
    // check it before use.
    Ref<BreakTheFightLevel> fight;
    FakeAdNetwork* fake = nullptr;
};

// --- the end runs once ---

TEST_F(BreakTheFightTest, TapsAndSpraysAfterTheFightIsBrokenDoNothingAndTheNextLevelIsAskedForOnce) {
    StartFight();
    ToChoices();
    TapUntilBroken();
    ASSERT_TRUE(fight->fightOver());
    EXPECT_TRUE(fight->fightBroke);
    // While the controls shrink away: more taps on both, through the buttons and directly.
    float fill = fight->FightBarFill();
    // Click goes through the UI, while the direct calls reach the handlers whether or not the
    // shrinking button still takes a click. Both ways must be ignored once the fight is over.
    for (int i = 0; i < 5; ++i) {
        Click(fight->gameObject()->FindDeep("BreakItUpButton"));
        fight->BreakItUpButton();
        fight->SprayButton();
        fight->SprayComplete();
    }
    EXPECT_EQ(fight->FightBarFill(), fill);
    EXPECT_FALSE(fight->fireExtinguisher->enabled()) << "a spray after the fight switches nothing on";
    // By 0.7 s the ending has already run its own finish step, so the calls below repeat it by
    // hand and must not queue a second advance.
    Wait(0.7);
    fight->ReturnToWork();
    fight->LevelFinish();
    fight->BreakItUpButton();
    Wait(BreakTheFightLevel::kNextLevelDelay + 0.1);
    EXPECT_EQ(fight->nextLevelRequests(), 1);
    Wait(2.0);
    ASSERT_FALSE(fight) << "the fight level is replaced";
    EXPECT_EQ(GameManager::LevelNum(), 1) << "one level on: none skipped";
    Wait(3.0);
    EXPECT_EQ(GameManager::LevelNum(), 1);
}

TEST_F(BreakTheFightTest, TheEndRunsWhistleBannerAndBellWalkAndNextLevelOnTime) {
    StartFight();
    ToChoices();
    TapUntilBroken();
    ASSERT_EQ(V().phase, FightView::Phase::Over);
    for (auto& s : fight->students) {
        Animator* a = s->model->animator.get();
        EXPECT_TRUE(a->GetBool("SadIdle")) << "heads hang at once";
    }
    // The waits add up from the moment the fight breaks, so the checks fall at 0.5, 0.65, 1.7,
    // 2.0, 2.5 and 2.7 s. Each pair lies on either side of one change: the banner at 0.6 s, the
    // fighters gone at 1.9 s and the next level at 2.6 s.
    Wait(0.5);
    EXPECT_FALSE(fight->readyForClass->gameObject()->activeSelf());
    Wait(0.15);
    EXPECT_EQ(V().phase, FightView::Phase::Finished);
    EXPECT_TRUE(fight->readyForClass->gameObject()->activeSelf()) << "banner and bell at 0.6 s";
    EXPECT_TRUE(fight->schoolBellAnimatedIcon->activeSelf());
    EXPECT_FALSE(fight->buttons->activeSelf()) << "the controls have shrunk away";
    EXPECT_FALSE(fight->fightBar->activeSelf());
    // The fighters turn from 0.3 s to 0.9 s, walk for 1 s and are gone at 1.9 s.
    Wait(1.05);
    for (auto& s : fight->students) {
        EXPECT_TRUE(s->gameObject()->activeSelf());
        EXPECT_TRUE(s->model->animator->GetBool("SadWalk"));
    }
    Wait(0.3);
    for (auto& s : fight->students) {
        EXPECT_FALSE(s->gameObject()->activeSelf());
        EXPECT_NEAR(glm::length(s->gameObject()->transform.Position() - s->finalPos->transform.Position()), 0, 1e-3f);
    }
    Wait(0.5);
    EXPECT_EQ(fight->nextLevelRequests(), 0);
    Wait(0.2);
    EXPECT_EQ(fight->nextLevelRequests(), 1) << "the next level is asked for at 2.6 s";
}

// --- the tap bar ---

TEST_F(BreakTheFightTest, TheTemplatesTapBarIsBeatenByAboutTwentyTapsAtFiveASecond) {
    // A tap adds incSpeed and a second takes decSpeed. As n taps have n - 1 gaps, 20 taps at 5 a
    // second gain 20 x incSpeed and lose 19 x 0.2 = 3.8 s of drain. The rows with 19 and 20 taps
    // pin the count exactly. The 34 taps are only an upper limit, because the loop stops as soon
    // as the fight breaks.
    struct Case {
        double tapsPerSecond;
        int taps;
        bool broken;
    } cases[] = {
        {5, 19, false},
        {5, 20, true},
        {3, 34, true},    // a slower player gets there too
        {1, 60, false},   // too slow: the drain wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps at " + std::to_string(c.tapsPerSecond) + " a second");
        // Each row needs a fresh game. Tearing down first keeps these calls paired with the SetUp
        // and TearDown that the test framework runs around the body.
        TearDown();
        SetUp();
        StartFight();
        EXPECT_FLOAT_EQ(fight->incSpeed, kBreakTheFightIncSpeed);
        EXPECT_FLOAT_EQ(fight->decSpeed, kBreakTheFightDecSpeed);
        ToChoices();
        for (int i = 0; i < c.taps && !fight->fightOver(); ++i) {
            if (i) Wait(1.0 / c.tapsPerSecond);
            fight->BreakItUpButton();
        }
        EXPECT_EQ(fight->fightBroke, c.broken) << "bar at " << fight->FightBarFill();
    }
}

TEST_F(BreakTheFightTest, TheBarDrainsBetweenTapsAndHoldsDuringTheAdCountdown) {
    StartFight();
    ToChoices();
    for (int i = 0; i < 8; ++i) fight->BreakItUpButton();
    float f = fight->FightBarFill();
    EXPECT_NEAR(f, 8 * kBreakTheFightIncSpeed, 1e-4f);
    Wait(1.0);
    EXPECT_NEAR(fight->FightBarFill(), f - kBreakTheFightDecSpeed, 0.01f);
    f = fight->FightBarFill();
    // The countdown must stop both the tap and the drain. The flag is static, so it is set back to
    // true before the drain is checked again.
    AdsManager::interactable = false;
    fight->BreakItUpButton();   // no taps through the countdown either
    Wait(1.0);
    EXPECT_FLOAT_EQ(fight->FightBarFill(), f);
    AdsManager::interactable = true;
    Wait(10);
    EXPECT_EQ(fight->FightBarFill(), 0) << "never below empty";
    EXPECT_FALSE(fight->fightOver());
}

// --- the spray ---

TEST_F(BreakTheFightTest, TheSprayFillsOnlyTheFighterItLandsOnAndTheLastFullBarEndsTheFight) {
    StartFight();
    for (auto& o : fight->sprayIcon) EXPECT_TRUE(o->activeSelf()) << "flag off: the plain icon";
    for (auto& o : fight->sprayAdIcon) EXPECT_FALSE(o->activeSelf());
    ToChoices();
    fight->SprayButton();
    ASSERT_EQ(V().phase, FightView::Phase::Spraying) << "on at the tap";
    MultiAimFireExtinguisher* ext = fight->fireExtinguisher.get();
    EXPECT_TRUE(ext->enabled());
    EXPECT_FALSE(fight->buttons->activeSelf());
    EXPECT_FALSE(fight->fightBar->activeSelf());
    EXPECT_TRUE(fight->studentBars->activeSelf());
    ASSERT_EQ(ext->students.size(), fight->students.size());

    Spray(0, 61);
    EXPECT_TRUE(fight->students[0]->isComplete);
    EXPECT_TRUE(fight->students[0]->fillbarCheckmark->gameObject()->activeSelf());
    EXPECT_EQ(FillOf(1), 0);
    EXPECT_EQ(FillOf(2), 0);
    Spray(1, 30);
    EXPECT_NEAR(FillOf(1), 0.5f, 0.02f);
    // No finger: the unfinished bar drains, the full one stays full.
    Step(30);
    EXPECT_NEAR(FillOf(1), 0.5f - 30 * ext->emptyRate / 60, 0.02f);
    EXPECT_GE(FillOf(0), 1.0f);
    EXPECT_TRUE(fight->students[0]->isComplete);
    Spray(1, 61);
    EXPECT_FALSE(fight->fightOver()) << "one fighter is still brawling";
    Spray(2, 61);
    EXPECT_TRUE(fight->fightOver());
    EXPECT_FALSE(fight->fightBroke) << "only tapping breaks it";
    nlohmann::json d = fight->Describe();
    EXPECT_EQ(d["phase"], "over");
    ASSERT_EQ(d["fighters"].size(), 3u);
    EXPECT_TRUE(d["fighters"][2]["complete"].get<bool>());
    Wait(3.0);
    // The request comes 2.6 s after the end, so after 3 s the level may already be replaced and
    // the reference false. Being replaced then counts as the one request.
    EXPECT_EQ(fight ? fight->nextLevelRequests() : 1, 1);
}

TEST_F(BreakTheFightTest, TheSpraySoundDoesNotStartAgainOnceTheFightIsOver) {
    StartFight();
    ToChoices();
    fight->SprayButton();
    AudioSource* hiss = fight->fireExtinguisher->sprayLoopAudioSource.get();
    // Shows first that a press starts the hiss and a release stops it. Without that, silence after
    // the fight would prove nothing.
    Press(Middle());
    Step();
    EXPECT_TRUE(hiss->isPlaying());
    Release(Middle());
    Step();
    EXPECT_FALSE(hiss->isPlaying());
    for (int i = 0; i < 3; ++i) Spray(i, 61);
    ASSERT_TRUE(fight->fightOver());
    Press(Middle());
    Step(5);
    EXPECT_FALSE(hiss->isPlaying()) << "pressing after the fight sprays in silence";
    EXPECT_TRUE(fight->fireExtinguisher->enabled()) << "the tool stays on";
    Release(Middle());
    Step();
}

TEST_F(BreakTheFightTest, TheTapOnSprayIsNoSprayAndAPressOnTheHudSpraysNothing) {
    StartFight();
    ToChoices();
    MultiAimFireExtinguisher* ext = fight->fireExtinguisher.get();
    glm::vec2 at = PointOf("SprayButton");
    // Press and release get a frame each, so the UI sees a real click. That touch must not carry
    // over to the tool it has just switched on.
    Press(at);
    Step();
    Release(at);
    Step();
    ASSERT_TRUE(ext->enabled()) << "the real tap picked the spray";
    Step(3);
    EXPECT_FALSE(ext->isDragging) << "the tap that picked it is not a spray";
    EXPECT_EQ(ext->ballsMade(), 0);
    glm::vec2 hud = Find("HUD/SettingsButton")->GetComponent<RectTransform>()->ScreenCenter();
    Press(hud);
    Step(10);
    EXPECT_EQ(ext->ballsMade(), 0) << "a press that began on the HUD is not for the tool";
    Release(hud);
    Step();
    // The press and release on the settings button can open its panel, so the panel is closed
    // before the test ends.
    if (Settings* s = Settings::instance.get()) s->ClosePanel();
}

TEST_F(BreakTheFightTest, WithTheFlagOnTheSprayWaitsForTheRewardAndTappingStillWinsOffline) {
    FbRemoteValues::sprayRewardAdEnabled = true;
    StartFight();
    for (auto& o : fight->sprayAdIcon) EXPECT_TRUE(o->activeSelf());
    for (auto& o : fight->sprayIcon) EXPECT_FALSE(o->activeSelf());
    ToChoices();
    fight->SprayButton();   // no ad network: nothing happens
    Step();
    EXPECT_EQ(V().phase, FightView::Phase::Choosing);
    EXPECT_FALSE(fight->fireExtinguisher->enabled());
    for (int i = 0; i < 20 && !fight->fightOver(); ++i) {
        if (i) Wait(0.2);
        fight->BreakItUpButton();
    }
    EXPECT_TRUE(fight->fightBroke) << "a player with no ad can always tap the fight apart";
}

TEST_F(BreakTheFightTest, TheRewardSwitchesTheSprayOnButNotOnceTheFightIsOver) {
    FbRemoteValues::sprayRewardAdEnabled = true;
    StartFight(true);
    ToChoices();
    fight->SprayButton();
    ASSERT_EQ(fake->ShowingPlacement(), "Reward_spray");
    fake->FinishAd(true);
    Step();
    EXPECT_EQ(V().phase, FightView::Phase::Spraying);
    EXPECT_TRUE(fight->fireExtinguisher->enabled());

    // The second half needs a new game. SetUp clears the flag again, and StartFight replaces the
    // old pointer in fake with the new game's ad network.
    TearDown();
    SetUp();
    FbRemoteValues::sprayRewardAdEnabled = true;
    StartFight(true);
    ToChoices();
    fight->SprayButton();
    TapUntilBroken();   // the fight ends while the ad is still up
    fake->FinishAd(true);
    Step();
    EXPECT_FALSE(fight->fireExtinguisher->enabled()) << "a late reward starts no spray";
    EXPECT_EQ(V().phase, FightView::Phase::Over);
}

// --- the bot ---

TEST_F(BreakTheFightTest, TheBotBreaksTheFightByTappingOnEvenDaysAndBySprayingOnOdd) {
    const TaskDefinition* task = FindTask("BreakTheFightLevel");
    ASSERT_TRUE(task && task->bot);
    for (int day : {0, 1}) {
        SCOPED_TRACE("preview day " + std::to_string(day));
        TearDown();
        SetUp();
        StartFight(false, day);
        // The limit counts bot moves, and each move steps at least one frame. The reference is
        // tested first because the level can be replaced during a move.
        for (int f = 0; f < 60 * 60 && fight && !fight->fightOver(); ++f) {
            BotMove m = task->bot(*fight);
            switch (m.kind) {
                case BotMove::Kind::Tap:
                    Press(m.at);
                    Step();
                    Release(m.at);
                    break;
                case BotMove::Kind::Press: Press(m.at); break;
                case BotMove::Kind::MoveTo: Move(m.at); break;
                case BotMove::Kind::Release: Release(Input::mousePosition()); break;
                default: break;
            }
            // Turns the move's time into whole frames, such as 0.5 s into 30. The minimum of one
            // lets the game advance even for a move with no duration.
            Step(std::max(1, static_cast<int>(m.seconds * 60)));
        }
        ASSERT_TRUE(fight && fight->fightOver());
        EXPECT_EQ(fight->fightBroke, day == 0);
        if (day == 1) {
            for (auto& s : fight->students) EXPECT_TRUE(s->isComplete);
        }
        Release(Input::mousePosition());
        Wait(4.0);
        EXPECT_EQ(GameManager::LevelNum(), 1);
    }
}

}  // namespace

namespace {

TEST_F(BreakTheFightTest, TheSprayFighterCommandChecksItsWordsAndDragsOntoTheFighter) {
    std::vector<TaskCommand> all = AllTaskCommands();
    auto it = std::find_if(all.begin(), all.end(), [](const TaskCommand& c) { return c.name == "spray-fighter"; });
    ASSERT_NE(it, all.end());
    // The check returns an error text, which is empty when the words are fine. The rows allow a
    // fighter from 0 to 2 and one optional number of seconds: 1.5 passes, while 61, a word or a
    // third argument is refused.
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {{{}, false}, {{"0"}, true}, {{"2", "1.5"}, true}, {{"3"}, false}, {{"-1"}, false},
                 {{"x"}, false}, {{"1", "x"}, false}, {{"1", "61"}, false}, {{"1", "2", "3"}, false}};
    for (const Case& c : cases) EXPECT_EQ(it->check(c.args).empty(), c.ok) << ::testing::PrintToString(c.args);

    StartFight();
    std::string error;
    // Until the spray is picked there is nothing to drag, so the list of moves is empty and the
    // reason is put in error.
    EXPECT_TRUE(it->moves({"0"}, error).empty());
    EXPECT_NE(error.find("not on"), std::string::npos) << error;
    ToChoices();
    fight->SprayButton();
    error.clear();
    std::vector<BotMove> moves = it->moves({"1", "1.2"}, error);
    ASSERT_FALSE(moves.empty()) << error;
    EXPECT_EQ(moves.front().kind, BotMove::Kind::Press);
    EXPECT_EQ(moves.back().kind, BotMove::Kind::Release);
    // Played through the real pointer, the drag and hold fill that fighter.
    for (const BotMove& m : moves) {
        switch (m.kind) {
            case BotMove::Kind::Press: Press(m.at); break;
            case BotMove::Kind::MoveTo: Move(m.at); break;
            case BotMove::Kind::Release: Release(Input::mousePosition()); break;
            default: break;
        }
        Step(std::max(1, static_cast<int>(m.seconds * 60)));
    }
    EXPECT_TRUE(fight->students[1]->isComplete) << "fill " << FillOf(1);
}

}  // namespace

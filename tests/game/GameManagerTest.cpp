/*
 * Plays short schedules of days and levels and checks how GameManager starts, advances and repairs
 * progress. The position is kept in stored values: a day index, a level slot and a separate
 * preview count for the day label, so a test can write them before starting the game. Slot -1
 * stands for a day whose class choice is still open; confirming a class leads on to slot 0.
 * Changes behind the fade follow a timeline, so checks come after waits placed on either side of a
 * deadline. Tests that loop over cases give each one a new engine, empty stored values and an
 * empty log.
 */
#include "GameFixture.h"

#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Input.h"
#include "engine/camera/CameraBrain.h"

namespace {

class GameManagerTest : public GameFixture {};

TEST_F(GameManagerTest, FreshInstallShowsTeacherChoiceThenDayOneLevelOne) {
    // MakeDay takes the number of levels and then the number of classes. Day one has two classes
    // here, so the class choice is skipped because the install is fresh, not for want of classes.
    StartGame({MakeDay(2, 2), MakeDay(1, 2)});
    EXPECT_TRUE(gm().characterSelection->activeSelf());
    EXPECT_FALSE(gm().currentLevel);

    GameData::SetCharacterType(CharacterType::Female);   // what the screen's confirmation stores
    gm().CharacterSelected();
    EXPECT_TRUE(TransitionCanvasEnabled()) << "the fade starts at once";
    Wait(0.45);
    EXPECT_FALSE(gm().currentLevel) << "the level is built 0.5 s after the fade began";
    Wait(0.1);
    ASSERT_TRUE(level());
    EXPECT_FALSE(gm().characterSelection->activeSelf());
    EXPECT_FALSE(gm().classSelection->gameObject()->activeSelf()) << "a fresh install skips the class choice";
    EXPECT_EQ(GameManager::DayNum(), 0);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_EQ(TextOf(level()->dayBar->dayText), "DAY01");
    Wait(0.45);
    EXPECT_FALSE(TransitionCanvasEnabled()) << "clear 0.9 s after the fade began";
}

TEST_F(GameManagerTest, NextLevelFollowsTheFadeTimeline) {
    StartGameAsTeacher({MakeDay(3)});
    // A Ref turns false once its object is destroyed, so it can still be tested after the swap,
    // when a raw pointer would dangle.
    Ref<Level> first(level());
    gm().StartNextLevel();
    EXPECT_TRUE(TransitionCanvasEnabled());
    EXPECT_EQ(GameManager::LevelNum(), 1) << "the move is stored at once";
    Wait(0.55);
    EXPECT_EQ(level(), first.get()) << "and shown behind the fade";
    Wait(0.1);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    ASSERT_TRUE(level());
    EXPECT_FALSE(first) << "the finished level is destroyed";
    // From the claim, 0.55 + 0.1 + 0.4 = 1.05 s have passed and the fade is still up; the next
    // 0.15 s lead to 1.2 s, beyond its end at 1.1 s.
    Wait(0.4);
    EXPECT_TRUE(TransitionCanvasEnabled());
    Wait(0.15);
    EXPECT_FALSE(TransitionCanvasEnabled()) << "clear 1.1 s after the claim";
}

TEST_F(GameManagerTest, TheLastLevelOfADayOpensTheUnlockPanelOverTheFinishedLevel) {
    StartGameAsTeacher({MakeDay(1, 2), MakeDay(1, 2)});
    FinishGraded(2);
    Level* finished = level();
    ClaimAndWait();
    EXPECT_EQ(GameManager::DayNum(), 1);
    // The day has moved on but no slot is chosen yet, so -1 is stored until ConfirmButton makes it
    // 0. Until the panel closes, the stored position and the level on screen differ.
    EXPECT_EQ(GameManager::LevelNum(), -1);
    EXPECT_EQ(GameManager::PreviewDayNum(), 1);
    ASSERT_EQ(level(), finished) << "the finished level stays on screen";
    EXPECT_FALSE(finished->LevelCompletePanel->activeSelf());
    EXPECT_FALSE(finished->dayBar->gameObject()->activeSelf());
    EXPECT_TRUE(gm().newGamePanel->isOpen());

    gm().newGamePanel->TapToContinueButton();
    Step();
    EXPECT_FALSE(gm().currentLevel) << "closing the panel removes the finished level";
    EXPECT_TRUE(gm().classSelection->gameObject()->activeSelf());

    gm().classSelection->ConfirmButton();
    Wait(0.7);
    ASSERT_TRUE(level());
    EXPECT_EQ(GameManager::DayNum(), 1);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_EQ(TextOf(level()->dayBar->dayText), "DAY02");
}

TEST_F(GameManagerTest, TheScheduleWrapsWhileTheDayCountGoesOn) {
    Prefs::SetInt("DayNum", 1);
    Prefs::SetInt("LevelNum", 0);
    // The preview count is separate from the index into the schedule. With two days, finishing day
    // index 1 wraps the index to 0, while the count goes from 10 to 11; the label shows the count
    // plus one, DAY11 and then DAY12.
    GameManager::SetPreviewDayNum(10);
    StartGameAsTeacher({MakeDay(1), MakeDay(1)});
    EXPECT_EQ(TextOf(level()->dayBar->dayText), "DAY11");
    gm().StartNextLevel();
    Wait(0.7);
    EXPECT_EQ(GameManager::DayNum(), 0);
    EXPECT_EQ(GameManager::LevelNum(), -1);
    EXPECT_EQ(GameManager::PreviewDayNum(), 11);
    gm().LevelUnlocked();
    gm().classSelection->ConfirmButton();
    Wait(0.7);
    EXPECT_EQ(TextOf(level()->dayBar->dayText), "DAY12");
}

TEST_F(GameManagerTest, TheRatingPromptComesOnTheRemoteDayIndex) {
    struct Case {
        int rateUsLevel;
        int finishedDay;   // index of the day whose last level ends
        bool prompt;
    };
    // The remote value is matched against the index of the day that comes next, after wrapping,
    // not the finished one. With three days, finishing 1 leads to 2 and matches 2; finishing 2
    // wraps to 0, which matches 0 but not 2; finishing 0 leads to 1 and matches neither.
    const Case cases[] = {{2, 1, true}, {2, 0, false}, {2, 2, false}, {0, 2, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rateUsLevel " + std::to_string(c.rateUsLevel) + ", day " + std::to_string(c.finishedDay));
        // The old engine goes first. Assigning make_unique directly would build the new engine
        // while the old one still existed, and tear the old one down after the new had started.
        engine.reset();
        Prefs::DeleteAll();
        Log::ClearLines();
        engine = std::make_unique<Engine>();
        RegisterGameScenes();
        FbRemoteValues::rateUsLevel = c.rateUsLevel;
        Prefs::SetInt("DayNum", c.finishedDay);
        Prefs::SetInt("LevelNum", 0);
        StartGameAsTeacher({MakeDay(1), MakeDay(1), MakeDay(1)});
        gm().StartNextLevel();
        Wait(0.7);
        EXPECT_EQ(Log::Contains("Kelto_RateUsCalled"), c.prompt);
    }
}

TEST_F(GameManagerTest, ADayWithoutClassesStartsAtItsFirstLevel) {
    Prefs::SetInt("DayNum", 1);
    // Slot -1 opens the class choice on a day with classes; with none there is nothing to choose,
    // so the start goes straight to slot 0.
    Prefs::SetInt("LevelNum", -1);
    StartGameAsTeacher({MakeDay(1), MakeDay(2, 0, "PracticeBellLevel")});
    ASSERT_TRUE(level());
    EXPECT_FALSE(gm().classSelection->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::LevelNum(), 0);
}

TEST_F(GameManagerTest, ASharpenFirstLevelStartsWithoutFadeAndLetsTheCameraGlide) {
    Prefs::SetInt("DayNum", 1);
    Prefs::SetInt("LevelNum", -1);
    StartGameAsTeacher({MakeDay(1), MakeDay(1, 1, "PracticeBellLevel")});
    ASSERT_TRUE(gm().classSelection->gameObject()->activeSelf());
    EXPECT_EQ(gm().NextLevelType(), LevelType::SharpenThePencil);
    gm().classSelection->ConfirmButton();
    // No Wait stands between the confirmation and this check: without a fade the level exists as
    // soon as ConfirmButton returns.
    ASSERT_TRUE(level());
    EXPECT_FALSE(level()->instant);
    EXPECT_FALSE(TransitionCanvasEnabled());
    EXPECT_EQ(GameManager::LevelNum(), 0);
}

TEST_F(GameManagerTest, AnUngradedTaskRingsTheBellAndMovesOnByItself) {
    StartGameAsTeacher({MakeDay(2, 1, "PracticeBellLevel")});
    PracticeLevel* l = level();
    ASSERT_TRUE(l);
    for (int i = 0; i < 3; ++i) l->TargetButton(i);
    EXPECT_TRUE(l->schoolBellAnimatedIcon->activeSelf());
    Wait(PracticeLevel::kUngradedMoveOnDelay + 0.7);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(GameData::Cash(), 0);
}

TEST_F(GameManagerTest, TheTutorialShowsOnlyOnItsSlotsUntilMarkedDone) {
    Day day = MakeDay(2);
    day.levelsData[0].isTutorial = true;
    StartGameAsTeacher({day});
    EXPECT_TRUE(gm().IsTutorial(true));
    EXPECT_FALSE(gm().IsTutorial(false));
    EXPECT_FALSE(gm().IsTutorial(true)) << "cleared for the rest of the run";

    // The flag is set again in the game's own schedule, so that the stored Tutorial value alone
    // explains the false result below.
    gm().days[0].levelsData[0].isTutorial = true;
    Prefs::SetInt("Tutorial", 1);
    EXPECT_FALSE(gm().IsTutorial(true)) << "a finished tutorial hides every hint";
    Prefs::SetInt("Tutorial", 0);
    GameManager::SetLevelNum(1);
    EXPECT_FALSE(gm().IsTutorial(true)) << "slot 1 is no tutorial";
}

TEST_F(GameManagerTest, TheAKeyMovesToTheNextLevelWithoutPay) {
    StartGameAsTeacher({MakeDay(3)});
    Input::InjectKey(Key::A, true);
    Step();
    Input::InjectKey(Key::A, false);
    Wait(0.7);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(GameData::Cash(), 0);
}

TEST_F(GameManagerTest, GradedDayEndsSendTheDayEventForTheFirstEighteenDays) {
    struct Case {
        int previewDayNum;
        const char* levelName;
        const char* event;
        bool sent;
    };
    // The event carries the preview count plus one: 17 gives day 18, the last one sent, and 18
    // gives day 19, which is held back.
    const Case cases[] = {
        {0, "PracticeLevel", "Kelto_Day_1_Completed", true},
        {2, "PracticeLevel", "Kelto_Day_3_Completed", true},
        {17, "PracticeLevel", "Kelto_Day_18_Completed", true},
        {18, "PracticeLevel", "Kelto_Day_19_Completed", false},
        {0, "PracticeBellLevel", "Kelto_Day_1_Completed", false},   // no panel, no event
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        engine.reset();
        Prefs::DeleteAll();
        Log::ClearLines();
        engine = std::make_unique<Engine>();
        RegisterGameScenes();
        GameManager::SetPreviewDayNum(c.previewDayNum);
        GameData::SetCharacterType(CharacterType::Male);
        StartGame({MakeDay(1, 1, c.levelName), MakeDay(1)}, false);
        Object::Create("Analytics")->AddComponent<KeltoAnalysisManager>();
        Step();
        EXPECT_TRUE(Log::Contains("Kelto_Gameplay_Start"));
        PracticeLevel* l = level();
        ASSERT_TRUE(l);
        for (int i = 0; i < 3; ++i) l->TargetButton(i);
        Wait(Level::kPanelDelay + 0.1);
        EXPECT_EQ(Log::Contains(c.event), c.sent);
        // This also catches an event sent under a wrong day number, which the exact name above
        // would miss.
        EXPECT_EQ(Log::Contains("_Completed"), c.sent);
    }
}

TEST_F(GameManagerTest, EndOfDayIsTheLastSlot) {
    StartGameAsTeacher({MakeDay(2)});
    EXPECT_FALSE(gm().IsEndOfDay());
    GameManager::SetLevelNum(1);
    EXPECT_TRUE(gm().IsEndOfDay());
}

// A shortened schedule: the stored day or level may lie outside it.
TEST_F(GameManagerTest, StoredProgressOutsideTheScheduleGoesOnSafely) {
    struct Case {
        const char* what;
        int day, levelNum;
        int wantDay, wantLevel;
        bool classChoice;
    };
    // The two kinds of damage are repaired differently. A day index outside the two days starts
    // over at day 0 with slot -1, so the class choice shows. A bad slot in a valid day keeps the
    // day and goes to slot 0 with its level built: day 1, slot 7 becomes day 1, slot 0.
    const Case cases[] = {
        {"day beyond the schedule", 5, 1, 0, -1, true},
        {"negative day", -2, 0, 0, -1, true},
        {"level beyond its day", 1, 7, 1, 0, false},
        {"level below -1", 0, -4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        Prefs::DeleteAll();
        Log::ClearLines();
        engine = std::make_unique<Engine>();
        RegisterGameScenes();
        Prefs::SetInt("DayNum", c.day);
        Prefs::SetInt("LevelNum", c.levelNum);
        StartGameAsTeacher({MakeDay(2), MakeDay(2)});
        EXPECT_EQ(GameManager::DayNum(), c.wantDay);
        EXPECT_EQ(GameManager::LevelNum(), c.wantLevel);
        EXPECT_EQ(gm().classSelection->gameObject()->activeSelf(), c.classChoice);
        EXPECT_EQ(static_cast<bool>(gm().currentLevel), !c.classChoice);
        EXPECT_TRUE(Log::Contains("outside")) << "the repair is logged";
    }
}

TEST_F(GameManagerTest, AClassIndexOutsideTheDayPaysByItsFirstClass) {
    GameManager::SetCurrentSubjectIndex(4);
    StartGameAsTeacher({MakeDay(1, 1)});
    EXPECT_EQ(gm().CurrentSubject().name, "Class0");
    FinishGraded(3);
    EXPECT_EQ(level()->RewardCash, 19);
}

TEST_F(GameManagerTest, TheAdLoadingCountdownBlocksTouchesForThreeSeconds) {
    StartGameAsTeacher({MakeDay(1)});
    int calls = 0;
    // The callback captures calls by reference, which works because the local outlives the
    // countdown. It must run exactly once, and not before the third second has ended.
    gm().ShowAdLoading([&] { ++calls; });
    EXPECT_TRUE(gm().adLoadingCanvas->enabled());
    EXPECT_FALSE(AdsManager::interactable);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "3");
    level()->TargetButton(0);
    EXPECT_EQ(level()->hits(), 0) << "tasks ignore touches during the countdown";
    Wait(1.0);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "2");
    Wait(1.0);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "1");
    EXPECT_EQ(calls, 0);
    Wait(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gm().adLoadingCanvas->enabled());
    EXPECT_TRUE(AdsManager::interactable);
    level()->TargetButton(0);
    EXPECT_EQ(level()->hits(), 1);
}

TEST_F(GameManagerTest, TheSettingsButtonsOpenThePanel) {
    StartGameAsTeacher({MakeDay(1)});
    // The panel opens and closes through the enabled flag of its canvas, so that flag is checked
    // rather than activeSelf. The HUD button and a direct SettingsButton call must both reach it.
    Canvas* panel = Settings::instance->canvas.get();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->enabled());
    Click(Find("HUD/SettingsButton"));
    EXPECT_TRUE(panel->enabled());
    Click(Settings::instance->gameObject()->FindDeep("CloseButton"));
    EXPECT_FALSE(panel->enabled());
    gm().SettingsButton();
    EXPECT_TRUE(panel->enabled());
}

}  // namespace

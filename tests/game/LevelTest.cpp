/*
 * Tests how a level ends, first through the static pay, grade and day label functions, then
 * through whole levels run by the fixture. A typical run starts a day, hits some targets,
 * finishes, waits for the result panel and claims, which stores the cash and moves the driver to
 * the next level. Progress and cash live in global stores, so tests that play several rounds clear
 * them in between.
 */
#include "GameFixture.h"

#include "engine/camera/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelCompleteShow.h"
#include "game/Teacher.h"

namespace {

struct PayCase {
    const char* what;
    int minPay, maxPay, itemCount, correct, fullCount;
    const char* topWord;
    int pay;
    const char* grade;
};

TEST(LevelPayTest, PayAndGradeFollowTheClassRangeAndTheCount) {
    // The expected pay fits minPay + correct * ((maxPay - minPay) / itemCount) with whole-number
    // division. For 10 to 20 with 3 items a hit is worth 10 / 3 = 3, so 2 hits pay 16 and all 3
    // pay 19, not 20. Pay is not capped: 4 hits at that rate give 22. With 0 items the division
    // must be avoided and minPay is paid.
    const PayCase cases[] = {
        {"ask the class, 3 questions, 2 right", 10, 20, 3, 2, 3, "Excellent", 16, "Good"},
        {"ask the class, all right", 10, 20, 3, 3, 3, "Excellent", 19, "Excellent"},
        {"monitor the hall, N is 3, all 3 students right", 10, 20, 3, 3, 3, "Perfect", 19, "Perfect"},
        {"monitor the hall, 5 students, 4 right", 10, 20, 3, 4, 5, "Perfect", 22, "Good"},
        {"no correct choice", 10, 20, 3, 0, 3, "Excellent", 10, "Bad"},
        {"no items at all pays minPay", 10, 20, 0, 0, 0, "Perfect", 10, "Bad"},
        {"no items but a count still pays minPay", 10, 20, 0, 2, 2, "Perfect", 10, "Perfect"},
        {"range smaller than the count truncates to 0", 10, 12, 4, 4, 4, "Excellent", 10, "Excellent"},
        {"wide range, 7 cheaters, 5 caught", 25, 100, 7, 5, 7, "Excellent", 75, "Good"},
    };
    for (const PayCase& c : cases) {
        EXPECT_EQ(Level::Pay(c.minPay, c.maxPay, c.itemCount, c.correct), c.pay) << c.what;
        // Grade compares with fullCount, not itemCount. None correct is "Bad" even when fullCount
        // is 0 as well, so that case has to win over the top word for a full score; anything in
        // between is "Good".
        EXPECT_EQ(Level::Grade(c.correct, c.fullCount, c.topWord), c.grade) << c.what;
    }
}

TEST(LevelPayTest, DayLabelHasAtLeastTwoDigits) {
    // The argument counts days from zero while the label counts from one: 8 gives DAY09, and 99
    // grows to three digits as DAY100.
    const std::pair<int, const char*> cases[] = {{0, "DAY01"}, {8, "DAY09"}, {9, "DAY10"}, {99, "DAY100"}, {122, "DAY123"}};
    for (auto [preview, label] : cases) EXPECT_EQ(DayBar::DayLabel(preview), label) << preview;
}

class LevelTest : public GameFixture {};

TEST_F(LevelTest, GradedEndRingsTheBellThenShowsThePanelWithPayAndGrade) {
    StartGameAsTeacher({MakeDay(2)});
    PracticeLevel* l = level();
    ASSERT_TRUE(l);
    EXPECT_EQ(TextOf(l->dayBar->dayText), "DAY01");
    EXPECT_FALSE(l->LevelCompletePanel->activeSelf());

    l->TargetButton(0);
    l->TargetButton(2);
    l->DoneButton();
    EXPECT_FALSE(l->schoolBellIcon->gameObject()->activeSelf());
    EXPECT_TRUE(l->schoolBellAnimatedIcon->activeSelf());
    EXPECT_TRUE(l->teacherCam->activeSelf());
    // Two hits at 3 each on top of 10 give 16. The pay and the texts are already set when the bell
    // rings, before the panel is visible.
    EXPECT_EQ(l->RewardCash, 16);
    EXPECT_EQ(TextOf(l->rewardText), "$16");
    EXPECT_EQ(TextOf(l->goodBadText), "Good");
    EXPECT_EQ(TextOf(l->correctChoicesText), "2 targets hit.");
    EXPECT_FALSE(l->shower->activeSelf());

    // The two waits look at either side of the 1.2 s delay: 1.1 s is still too early, 1.25 s is
    // past it.
    Wait(Level::kPanelDelay - 0.1);
    EXPECT_FALSE(l->LevelCompletePanel->activeSelf()) << "the panel waits 1.2 s after the bell";
    EXPECT_TRUE(l->schoolBellBar->activeSelf());
    Wait(0.15);
    EXPECT_TRUE(l->LevelCompletePanel->activeSelf());
    EXPECT_FALSE(l->schoolBellBar->activeSelf());
    EXPECT_FALSE(l->endOfDayIcon->activeSelf()) << "level 0 of 2 is not the end of the day";
    EXPECT_FLOAT_EQ(l->schoolBellFiller->fillAmount(), 1.0f);
}

TEST_F(LevelTest, PerfectResultShowsTheTopWordAndTheShower) {
    StartGameAsTeacher({MakeDay(1)});
    FinishGraded(3);
    PracticeLevel* l = level();
    EXPECT_EQ(TextOf(l->goodBadText), "Excellent");
    EXPECT_EQ(l->RewardCash, 19);
    EXPECT_TRUE(l->shower->activeSelf());
    EXPECT_TRUE(l->endOfDayIcon->activeSelf()) << "the only level of the day is its last";
}

TEST_F(LevelTest, TheChosenTeacherReactsHappyOrSad) {
    struct Case {
        CharacterType type;
        int hits;
        Expression face;
    };
    for (Case c : {Case{CharacterType::Male, 1, Expression::Happy}, Case{CharacterType::Female, 0, Expression::Sad}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case gets a whole new engine. The old one is reset first, because assigning
        // straight from make_unique would construct the second engine while the first still
        // existed. The stored values go too, so the first case's teacher and progress do not reach
        // the second.
        engine.reset();
        Prefs::DeleteAll();
        engine = std::make_unique<Engine>();
        RegisterGameScenes();
        StartGameAsTeacher({MakeDay(1)}, c.type);
        FinishGraded(c.hits);
        Teacher* shown = c.type == CharacterType::Male ? level()->maleTeach.get() : level()->femaleTeach.get();
        Teacher* other = c.type == CharacterType::Male ? level()->femaleTeach.get() : level()->maleTeach.get();
        ASSERT_TRUE(shown && other);
        EXPECT_TRUE(shown->gameObject()->activeSelf());
        EXPECT_FALSE(other->gameObject()->activeSelf());
        EXPECT_EQ(shown->GetExpression(), c.face);
    }
}

TEST_F(LevelTest, ClaimPaysOnceAndAdvancesOnceHoweverOftenItIsPressed) {
    StartGameAsTeacher({MakeDay(3)});
    FinishGraded(2);
    // A Ref rather than a raw pointer, since the last check relies on it turning empty once the
    // level is destroyed.
    Ref<Level> first(level());
    for (int i = 0; i < 5; ++i) {
        // Both claim buttons are mixed in the same frame, so the guard against paying twice has to
        // be shared between them. One plain claim of 2 hits is 16, and the first press decides
        // which kind counts.
        first->ClaimButton();
        first->TripleClaimButton();
    }
    Step();
    first->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 16);
    Wait(1.0);
    EXPECT_EQ(GameManager::LevelNum(), 1) << "one advance, not one per press";
    EXPECT_EQ(GameData::Cash(), 16);
    EXPECT_FALSE(first) << "the claimed level is gone";
}

TEST_F(LevelTest, DoublePayWithoutTheAdFlagPaysTwiceAtOnceAndHidesTheAdItems) {
    // Set before the game starts, because the ad items must already be hidden when the level comes
    // up.
    FbRemoteValues::reward2xRewardedAdEnabled = false;
    StartGameAsTeacher({MakeDay(2)});
    EXPECT_FALSE(level()->rewardAdItems->activeSelf());
    FinishGraded(2);
    level()->TripleClaimButton();
    level()->ClaimButton();   // too late: this level has paid
    // Twice the 16 for two hits. If the late plain claim had paid as well, this would be 48.
    EXPECT_EQ(GameData::Cash(), 32);
    Wait(0.7);
    EXPECT_EQ(GameManager::LevelNum(), 1);
}

TEST_F(LevelTest, DoublePayThroughAnAdDoesNothingWithoutAnAdAndTheClaimStillWorks) {
    StartGameAsTeacher({MakeDay(2)});
    EXPECT_TRUE(level()->rewardAdItems->activeSelf());
    FinishGraded(1);
    Level* l = level();
    l->TripleClaimButton();
    // Long enough for an advance to have happened, as other tests see one within 0.7 s. The failed
    // press must not use up the claim: the plain button afterwards still pays 10 + 3 = 13.
    Wait(1.0);
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_TRUE(l->LevelCompletePanel->activeSelf()) << "the panel stays usable";
    l->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 13);
}

TEST_F(LevelTest, TheAdMarkShowsASpinnerUntilARewardedAdIsReady) {
    StartGameAsTeacher({MakeDay(2)});
    FinishGraded(1);
    Object* items = level()->rewardAdItems.get();
    ASSERT_TRUE(items);
    EXPECT_TRUE(Active(items->Path() + "/AdLoading")) << "no ad yet: the button says it is loading";
    EXPECT_FALSE(Active(items->Path() + "/Label"));
    // Ads start only once the panel is already up, so the button has to change over while it is
    // showing.
    StartAds();
    Step();
    EXPECT_FALSE(Active(items->Path() + "/AdLoading"));
    EXPECT_TRUE(Active(items->Path() + "/Label"));
}

TEST_F(LevelTest, TheCardShowsTheGradeAsStarsCountsThePayUpAndCoinsFlyOnTheClaim) {
    const std::pair<int, int> cases[] = {{0, 1}, {2, 2}, {3, 3}};   // targets hit, stars lit
    for (auto [hits, lit] : cases) {
        SCOPED_TRACE(hits);
        // Each round starts again from an empty store, so the cash and level number of the last
        // round do not carry over.
        Prefs::DeleteAll();
        StartGameAsTeacher({MakeDay(2)});
        FinishGraded(hits);
        LevelCompleteShow* show = level()->completeShow.get();
        ASSERT_TRUE(show);
        std::string pay = "$" + std::to_string(level()->RewardCash);
        EXPECT_EQ(TextOf(level()->rewardText), pay) << "the label holds the pay at once";
        EXPECT_TRUE(show->counting());
        // 0.15 s before the count, the count itself, and 0.1 s of slack.
        Wait(0.15 + LevelCompleteShow::kCountSeconds + 0.1);
        EXPECT_FALSE(show->counting());
        EXPECT_FALSE(show->payCount->gameObject()->activeSelf());
        int shown = 0;
        for (auto& star : show->stars) shown += star->FindDeep("Lit")->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, lit);
        level()->ClaimButton();
        Step(2);
        EXPECT_TRUE(show->coinLayer->gameObject()->FindDeep("Coin0")->activeSelf());
        // Lets the claim's coins and change of level run out before the next round starts a game.
        Wait(2);
    }
}

TEST_F(LevelTest, TheTaskUiGoesWhenTheTeacherIsShown) {
    StartGameAsTeacher({MakeDay(2)});
    Object* taskUi = level()->gameObject()->FindDeep("TaskUi");
    ASSERT_TRUE(taskUi);
    EXPECT_TRUE(taskUi->activeSelf());
    FinishGraded(1);
    EXPECT_TRUE(level()->teacherCam->activeSelf());
    EXPECT_FALSE(taskUi->activeSelf());
}

TEST_F(LevelTest, ThePanelButtonsAreBoundToTheClaims) {
    StartGameAsTeacher({MakeDay(2)});
    FinishGraded(3);
    ClickInLevel("ClaimButton");
    EXPECT_EQ(GameData::Cash(), 19);
    Wait(0.7);
    FinishGraded(0);
    // Switched off while the second level is already on its panel, so the button must read the
    // flag when it is pressed. No hits pay 10, doubled to 20.
    FbRemoteValues::reward2xRewardedAdEnabled = false;
    ClickInLevel("DoublePayButton");
    EXPECT_EQ(GameData::Cash(), 19 + 20);
}

TEST_F(LevelTest, TheStoredRoomIsLoadedAtTheRoomAnchor) {
    // Stored before the game starts, since the room is picked when the level loads.
    ClassSelection::SetSelectedClassIndex(2);
    StartGameAsTeacher({MakeDay(1)});
    Object* anchor = level()->roomPos.get();
    ASSERT_TRUE(anchor);
    ASSERT_EQ(anchor->childCount(), 1u);
    EXPECT_EQ(anchor->GetChild(0)->name, gm().roomPrefabs[2].name);
}

TEST_F(LevelTest, ATemplateWithoutRoomAnchorLoadsNoRoom) {
    Day day = MakeDay(1);
    // The original template is copied out before `build` is overwritten, and the lambda holds it
    // by value. Reading it back from the day instead would make the new builder call itself.
    Template plain = day.levelsData[0].level.build;
    day.levelsData[0].level.build = {"NoRoom", [plain](Object& root) {
                                         plain.build(root);
                                         Level* l = root.GetComponent<Level>();
                                         // The reference is cleared as well as the object
                                         // destroyed, so the level finds no anchor whenever the
                                         // destruction takes effect.
                                         Object::Destroy(l->roomPos.get());
                                         l->roomPos.reset();
                                     }};
    StartGameAsTeacher({day});
    ASSERT_TRUE(level());
    // With no anchor to look under, the whole level is searched for every room prefab by name.
    size_t rooms = 0;
    for (const Template& r : gm().roomPrefabs)
        if (level()->gameObject()->FindDeep(r.name)) ++rooms;
    EXPECT_EQ(rooms, 0u);
}

TEST_F(LevelTest, AStartingLevelSnapsTheCameraToItsAnchor) {
    StartGameAsTeacher({MakeDay(1)});
    // Three frames leave no time for a slow blend, so a distance under 1e-4 means the camera
    // jumped.
    Step(3);
    Camera* cam = gm().mainCam.get();
    ASSERT_TRUE(cam);
    glm::vec3 want = level()->camPos->transform.Position();
    EXPECT_NEAR(glm::distance(cam->transform().Position(), want), 0.0f, 1e-4f);
}

}  // namespace

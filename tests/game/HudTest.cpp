/*
 * Checks two parts of the heads-up display in a running game. The cash test changes the stored
 * cash directly and reads the bars back. The dot tests finish levels through the fixture and read
 * each dot's scale through DotScale, where 0 means not yet earned and 1 means fully popped in.
 */
#include "GameFixture.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Ui.h"
#include "game/CashBar.h"

namespace {

class HudTest : public GameFixture {};

TEST_F(HudTest, EveryActiveCashBarFollowsTheStoredCashInTheSameFrame) {
    StartGameAsTeacher({MakeDay(1)});
    CashBar* hud = Find("HUD/CashBar")->GetComponent<CashBar>();
    ASSERT_TRUE(hud);
    Text* second = Ui::CreateText(nullptr, "SecondCash", RectLayout::Stretch(), "", 40);
    auto* other = second->gameObject()->AddComponent<CashBar>();
    other->cashText = Ref<Text>(second);
    // The text is assigned only after AddComponent has returned, so the first repaint is asked for
    // by hand.
    other->UpdateText();

    EXPECT_EQ(hud->cashText->text, "$0");
    // No frame is stepped before the checks, so both bars must repaint inside SetCash itself.
    GameData::SetCash(1234567);
    EXPECT_EQ(hud->cashText->text, "$1234567") << "no grouping, no padding";
    EXPECT_EQ(second->text, "$1234567");

    second->gameObject()->SetActive(false);
    GameData::SetCash(5);
    EXPECT_EQ(second->text, "$1234567") << "an inactive bar does not listen";
    second->gameObject()->SetActive(true);
    EXPECT_EQ(second->text, "$5") << "it refreshes when it becomes active";
    EXPECT_EQ(hud->cashText->text, "$5");
}

float DotScale(Level* l, int i) { return l->dayBar->dots[i]->transform().localScale.x; }

TEST_F(HudTest, TheDayBarShowsOnePlacePerLevelAndPopsInTheFinishedOnes) {
    StartGameAsTeacher({MakeDay(3)});
    Level* l = level();
    DayBar* bar = l->dayBar.get();
    ASSERT_GE(bar->dotsBg.size(), 5u);
    int shown = 0;
    for (auto& bg : bar->dotsBg) shown += bg->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3) << "three places for a three-level day, however many the bar has";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DotScale(l, i), 0.0f) << "no dot yet at the first level";

    FinishGraded(1);
    Wait(0.6);
    EXPECT_FLOAT_EQ(DotScale(l, 0), 1.0f) << "the level's own dot popped in";
    EXPECT_EQ(DotScale(l, 1), 0.0f);

    ClaimAndWait();
    Level* second = level();
    // The claim replaces the level object, so from here dots are read through `second` and `l` is
    // only compared, not dereferenced.
    ASSERT_NE(second, l);
    EXPECT_FLOAT_EQ(DotScale(second, 0), 1.0f) << "levels already played today show at start";
    EXPECT_EQ(DotScale(second, 1), 0.0f);
}

TEST_F(HudTest, ThePopInGrowsFromNothing) {
    StartGameAsTeacher({MakeDay(2)});
    PracticeLevel* l = level();
    l->TargetButton(0);
    l->DoneButton();
    // Stopping 0.02 s after the panel is due catches the dot while it is still growing.
    Wait(Level::kPanelDelay + 0.02);
    float early = DotScale(l, 0);
    EXPECT_LT(early, 0.9f);
    Wait(0.6);
    EXPECT_FLOAT_EQ(DotScale(l, 0), 1.0f);
}

}  // namespace

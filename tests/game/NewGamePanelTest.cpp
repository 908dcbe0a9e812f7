/*
 * Plays the end-of-day unlock panel on its own, with a short three-entry strip and a recording
 * sound backend in place of the full game. UnlockNewLevel finds the first locked entry and either
 * charges for it at once, shows its price, or shows the coming-soon notice when nothing is locked.
 * After a purchase the new-game button runs the strip, which pops the item, shows its name and
 * then makes the next offer by itself. Cash and unlock records live in the Prefs store, so they
 * outlast any one panel, and the tests check both the store and what is on screen.
 */
#include "MenuTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/NewGamePanelScreen.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/NewGamePanel.h"
#include "game/Settings.h"
#include "game/Transition.h"

namespace {

// The texture's name is what the tests later compare, through PictureName; its pixels do not
// matter.
Sprite Picture(const std::string& name) { return Sprite(Texture2D::Create(4, 4, Colors::White, name)); }

// Picture and label both take the type's name, so either can be checked against LevelTypeName.
LevelSpriteData Entry(LevelType type, bool byDefault, int price) {
    std::string name(LevelTypeName(type));
    return {type, Picture(name), name, byDefault, price};
}

std::string PictureName(const Ref<Image>& img) { return img->sprite.texture ? img->sprite.texture->name() : ""; }

// The end of a day: the driver (stored at the new day, its class still to choose), the fade,
// the sound player, an analytics manager that only logs the events, and the unlock panel
// under a test root, given a short strip: ask the class (free), mark the box (80) and
// monitor the hall (50).
class NewGamePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = StartFreshInstall();
        transition = MakeFade();
        MakeSoundPlayer();
        MakeLoggingAnalytics();

        gm = MakeDriver();
        Day day;
        day.levelsData.push_back(Slot(LevelType::AskTheClass));
        gm->days = {day, day};
        GameManager::SetDayNum(1);

        testRoot = Object::Create("TestRoot");
        panel = BuildNewGamePanelScreen(*testRoot);
        // Replaces the strip the screen builder made. This and the driver's reference are set
        // before the two frames run, so the components meet finished wiring in their first frame.
        panel->data = {Entry(LevelType::AskTheClass, true, 0), Entry(LevelType::MarkTheBox, false, 80),
                       Entry(LevelType::MonitorTheHall, false, 50)};
        gm->newGamePanel = Ref<NewGamePanel>(panel);
        engine.Run(2);
    }
    void TearDown() override { EndFreshInstall(); }

    bool Shown(const Ref<Object>& o) { return o->activeSelf(); }
    // Reads the store directly instead of asking the panel, so it proves the unlock was written.
    // Only the value 1 counts, and a missing key reads as 0.
    bool Recorded(LevelType t) { return Prefs::GetInt("GameUnlocked" + std::string(LevelTypeName(t)), 0) == 1; }
    // Goes through the Button's click, which also tests that the button is bound to its handler.
    void PressContinue() { panel->tapToContinueButton->GetComponent<Button>()->Click(); }
    void PressNewGame() { panel->newGameButtonPanel->GetComponentInChildren<Button>()->Click(); }

    Engine engine;
    std::shared_ptr<RecordingBackend> backend;
    Transition* transition = nullptr;
    GameManager* gm = nullptr;
    Object* testRoot = nullptr;
    NewGamePanel* panel = nullptr;
};

TEST_F(NewGamePanelTest, StartsWithEveryPartHidden) {
    for (auto* part : {&panel->fadePanel, &panel->newGameButtonPanel, &panel->newGameUnlockPanel,
                       &panel->commingSoonPanel, &panel->newGamePricePanel, &panel->tapToContinueButton})
        EXPECT_FALSE(Shown(*part)) << (*part)->name;
}

TEST_F(NewGamePanelTest, AnAffordableOfferIsPaidAtOnceAndTheStripEndsOnTheNextOffer) {
    // 100 covers the 80 for the first locked entry and leaves 20, too little for the next one at
    // 50, so one test sees both a sale and a refusal.
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    EXPECT_EQ(GameData::Cash(), 20);   // before any button is pressed
    EXPECT_EQ(panel->unlockedDataIndex, 1);
    EXPECT_TRUE(Shown(panel->fadePanel));
    EXPECT_TRUE(Shown(panel->newGameButtonPanel));
    EXPECT_FALSE(Shown(panel->newGamePricePanel));
    EXPECT_FALSE(Shown(panel->commingSoonPanel));
    EXPECT_TRUE(Shown(panel->tapToContinueButton));
    EXPECT_EQ(panel->newGamePrice->text, "$80");
    EXPECT_EQ(backend->Count(panel->newLevelClip->name()), 1);

    PressNewGame();
    EXPECT_FALSE(Shown(panel->newGameButtonPanel));
    EXPECT_TRUE(Shown(panel->newGameUnlockPanel));
    EXPECT_FALSE(Shown(panel->tapToContinueButton));
    EXPECT_TRUE(Log::Contains("Kelto_New_Game_CLk"));
    EXPECT_EQ(backend->Count(panel->newLevelButtonClip->name()), 1);
    EXPECT_FLOAT_EQ(panel->scroll->horizontalNormalizedPosition(), panel->startScroll);
    EXPECT_EQ(PictureName(panel->itemToUnlock), "MarkTheBox");

    // Half way through, the position must lie strictly between both ends, with the tick sounding
    // and the name still hidden.
    engine.RunFor(panel->scrollAnimDuration / 2);
    float mid = panel->scroll->horizontalNormalizedPosition();
    EXPECT_GT(mid, panel->startScroll);
    EXPECT_LT(mid, panel->endScroll);
    EXPECT_TRUE(panel->scrollAudio->isPlaying());
    EXPECT_FALSE(panel->unlockedText->gameObject()->activeSelf());

    // From here the waits add up, counted from the end of the scroll: this one stops about 0.05 s
    // after it, the next at 0.55 s with the item at its 1.1 scale and the name showing, then 0.95
    // s with the name at full size and the panel still open, and last 2.45 s, by when the strip
    // has closed and the next offer is up. A change to one animation time can shift all the later
    // checks.
    engine.RunFor(panel->scrollAnimDuration / 2 + 0.05);
    EXPECT_NEAR(panel->scroll->horizontalNormalizedPosition(), panel->endScroll, 1e-4f);
    EXPECT_FALSE(panel->scrollAudio->isPlaying());
    EXPECT_EQ(backend->Count(panel->unlockClip->name()), 1);

    engine.RunFor(0.5);
    EXPECT_NEAR(panel->itemToUnlock->gameObject()->transform.localScale.x, 1.1f, 1e-4f);
    EXPECT_TRUE(panel->unlockedText->gameObject()->activeSelf());
    EXPECT_EQ(panel->unlockedText->text, "MarkTheBox");

    engine.RunFor(0.4);
    EXPECT_NEAR(panel->unlockedText->gameObject()->transform.localScale.x, 1, 1e-4f);
    EXPECT_TRUE(Recorded(LevelType::MarkTheBox));
    EXPECT_TRUE(Shown(panel->newGameUnlockPanel));

    engine.RunFor(1.5);   // the next offer: monitor the hall at 50, which 20 does not buy
    EXPECT_FALSE(Shown(panel->newGameUnlockPanel));
    EXPECT_FALSE(panel->unlockedText->gameObject()->activeSelf());
    EXPECT_EQ(panel->unlockedDataIndex, 2);
    EXPECT_TRUE(Shown(panel->newGamePricePanel));
    EXPECT_FALSE(Shown(panel->newGameButtonPanel));
    EXPECT_EQ(panel->newGamePrice->text, "$50");
    EXPECT_EQ(GameData::Cash(), 20);
    EXPECT_TRUE(Shown(panel->tapToContinueButton));
}

TEST_F(NewGamePanelTest, ThePaidOfferShowsItsPriceAndCountsTheShownCashDown) {
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    EXPECT_EQ(GameData::Cash(), 20) << "the store drops at once";
    EXPECT_EQ(panel->paidPriceText->text, "PRICE $80");
    // The label is a display of its own during the count: the store already holds 20 while it runs
    // down from 100.
    EXPECT_EQ(panel->cashText->text, "$100") << "the shown cash starts where the player left it";
    engine.RunFor(NewGamePanel::kCashCountDelay + NewGamePanel::kCashCountSeconds / 2);
    // Drops the leading "$", which stoi could not read.
    int mid = std::stoi(panel->cashText->text.substr(1));
    EXPECT_LT(mid, 100);
    EXPECT_GT(mid, 20);
    engine.RunFor(NewGamePanel::kCashCountSeconds / 2 + 0.05);
    EXPECT_EQ(panel->cashText->text, "$20");

    PressNewGame();
    // Looks at the parents too, so the heading counts only if the strip panel around it is open.
    EXPECT_TRUE(panel->stripHeading->activeInHierarchy()) << "UNLOCKING... while the strip runs";
    engine.RunFor(panel->scrollAnimDuration + NewGamePanel::kItemPopSeconds + 0.05);
    EXPECT_TRUE(panel->unlockedText->gameObject()->activeSelf());
    EXPECT_FALSE(panel->stripHeading->activeSelf()) << "unlocked: the heading goes";
}

TEST_F(NewGamePanelTest, AnOfferTheCashDoesNotCoverShowsItsPrice) {
    // One short of the price of 80. Together with the exact-cash test below it pins the limit: 80
    // buys, 79 does not.
    GameData::SetCash(79);
    panel->UnlockNewLevel();
    EXPECT_EQ(GameData::Cash(), 79);
    EXPECT_FALSE(Shown(panel->newGameButtonPanel));
    EXPECT_TRUE(Shown(panel->newGamePricePanel));
    EXPECT_EQ(panel->newGamePrice->text, "$80");
    EXPECT_FALSE(Recorded(LevelType::MarkTheBox));
    panel->NewGameButton();   // not offered: nothing plays
    EXPECT_FALSE(Shown(panel->newGameUnlockPanel));
}

TEST_F(NewGamePanelTest, ExactCashBuysTheOffer) {
    GameData::SetCash(80);
    panel->UnlockNewLevel();
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_TRUE(Shown(panel->newGameButtonPanel));
}

struct AllUnlockedCase {
    const char* name;
    bool byRecord;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes. The other parameter types do the same.
void PrintTo(const AllUnlockedCase& c, std::ostream* os) { *os << c.name; }

class NewGamePanelAllUnlockedTest : public NewGamePanelTest, public ::testing::WithParamInterface<AllUnlockedCase> {};

TEST_P(NewGamePanelAllUnlockedTest, OnlyTheComingSoonNoticeShowsAndNoCashIsTaken) {
    // Two routes to the same state: a stored record for each entry, or the default flag on the
    // entry itself with nothing stored.
    for (LevelSpriteData& d : panel->data) {
        if (GetParam().byRecord) d.SetIsUnlocked(true);
        else d.isUnlockedByDefault = true;
    }
    GameData::SetCash(500);
    panel->UnlockNewLevel();
    EXPECT_EQ(GameData::Cash(), 500);
    EXPECT_TRUE(Shown(panel->commingSoonPanel));
    EXPECT_TRUE(Shown(panel->fadePanel));
    EXPECT_TRUE(Shown(panel->tapToContinueButton));
    EXPECT_FALSE(Shown(panel->newGameButtonPanel));
    EXPECT_FALSE(Shown(panel->newGamePricePanel));
    // The new-level sound belongs to a sale, so it must stay silent here.
    EXPECT_EQ(backend->Count(panel->newLevelClip->name()), 0);
}

// The last argument turns each case into part of the test's name, so the names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, NewGamePanelAllUnlockedTest,
                         ::testing::Values(AllUnlockedCase{"ByDefault", false}, AllUnlockedCase{"ByRecord", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which entry is offered first, from the defaults and the stored records ("-" is no record).
struct LockedCase {
    const char* name;
    // Read side by side with `records`, entry by entry, so both need the same length, and no more
    // than the three kinds the test lists.
    std::vector<bool> byDefault;
    std::vector<int> records;   // -1: nothing stored
    int offered;                // -1: none
};
void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }

class NewGamePanelLockedTest : public NewGamePanelTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(NewGamePanelLockedTest, TheFirstLockedEntryIsOffered) {
    const LockedCase& c = GetParam();
    const LevelType kinds[] = {LevelType::AskTheClass, LevelType::MarkTheBox, LevelType::MonitorTheHall};
    panel->data.clear();
    for (size_t i = 0; i < c.byDefault.size(); ++i) {
        panel->data.push_back(Entry(kinds[i], c.byDefault[i], 10));
        // A -1 leaves the key unset, which is a different case from storing 0.
        if (c.records[i] >= 0) Prefs::SetInt(panel->data[i].UnlockKey(), c.records[i]);
    }
    std::optional<LevelSpriteData> found = panel->CheckAnyLockedGameAvailable();
    // The index is checked only when something was found; its value with nothing locked is left
    // open.
    if (c.offered < 0) {
        EXPECT_FALSE(found.has_value());
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->type, kinds[c.offered]);
        EXPECT_EQ(panel->unlockedDataIndex, c.offered);
    }
}

// An entry is unlocked if its default says so or its record is exactly 1. In
// RecordOneCountsWithoutDefault entry 0 is free and entry 1 has record 1, so entry 2 is offered.
// With record 2 in its place entry 1 is still locked and comes first. A stored 0 does not take
// away a default unlock.
INSTANTIATE_TEST_SUITE_P(
    Records, NewGamePanelLockedTest,
    ::testing::Values(LockedCase{"DefaultUnlockedIsSkipped", {true, false, false}, {-1, -1, -1}, 1},
                      LockedCase{"DefaultUnlockedEvenWithRecordZero", {true, false, false}, {0, -1, -1}, 1},
                      LockedCase{"RecordOneCountsWithoutDefault", {true, false, false}, {-1, 1, -1}, 2},
                      LockedCase{"OnlyOneCountsAsARecord", {true, false, false}, {-1, 2, -1}, 1},
                      LockedCase{"TheFirstEntryCanBeOffered", {false, false, true}, {-1, -1, -1}, 0},
                      LockedCase{"NothingLocked", {true, true, false}, {-1, -1, 1}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// `behind` and `ahead` are the entries before and after the offered one, counted round the end of
// the strip: with three entries and offer 0, behind is entry 2 and ahead is entry 1.
struct WrapCase {
    const char* name;
    int offered;
    const char* behind;
    const char* ahead;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class NewGamePanelWrapTest : public NewGamePanelTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(NewGamePanelWrapTest, TheNeighbourPicturesWrapAroundTheStrip) {
    const WrapCase& c = GetParam();
    for (size_t i = 0; i < panel->data.size(); ++i) {
        // Unlocks everything before the wanted entry so that it is the first locked one: for offer
        // 2, entries 0 and 1 are free. The price of 0 lets the sale go through without giving the
        // player cash.
        panel->data[i].isUnlockedByDefault = static_cast<int>(i) < c.offered;
        panel->data[i].price = 0;
    }
    panel->UnlockNewLevel();
    ASSERT_EQ(panel->unlockedDataIndex, c.offered);
    PressNewGame();
    EXPECT_EQ(PictureName(panel->itemToUnlock), LevelTypeName(panel->data[c.offered].type));
    EXPECT_EQ(PictureName(panel->itemBehind), c.behind);
    EXPECT_EQ(PictureName(panel->itemAhead), c.ahead);
}

INSTANTIATE_TEST_SUITE_P(Ends, NewGamePanelWrapTest,
                         ::testing::Values(WrapCase{"First", 0, "MonitorTheHall", "MarkTheBox"},
                                           WrapCase{"Middle", 1, "AskTheClass", "MonitorTheHall"},
                                           WrapCase{"Last", 2, "MarkTheBox", "AskTheClass"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving after the price was taken must not lose what was paid for.
TEST_F(NewGamePanelTest, ContinuingAfterPayingKeepsTheUnlock) {
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    ASSERT_EQ(GameData::Cash(), 20);
    EXPECT_TRUE(Recorded(LevelType::MarkTheBox));   // recorded with the payment

    // Continue must close every part of the panel and hand over to the driver, whose fade canvas,
    // disabled until then, shows that it has begun.
    PressContinue();   // without watching the strip
    for (auto* part : {&panel->fadePanel, &panel->newGameButtonPanel, &panel->newGameUnlockPanel,
                       &panel->commingSoonPanel, &panel->newGamePricePanel, &panel->tapToContinueButton})
        EXPECT_FALSE(Shown(*part)) << (*part)->name;
    EXPECT_TRUE(transition->canvas->enabled());   // the driver is starting the new day

    // The next evening (or after a restart) the offer moves on and nothing is charged twice.
    GameData::SetCash(45);
    panel->UnlockNewLevel();
    EXPECT_EQ(panel->unlockedDataIndex, 2);
    EXPECT_EQ(GameData::Cash(), 45);
    EXPECT_TRUE(Shown(panel->newGamePricePanel));
}

TEST_F(NewGamePanelTest, APanelBuiltAfterARestartSeesThePaidUnlock) {
    GameData::SetCash(100);
    panel->UnlockNewLevel();   // paid, then the app is closed before the new-game button
    // Stands in for a restart: a new panel over the same store, with the same entries. It can skip
    // the paid one only through the stored record, and the remaining 20 does not buy the one after
    // it.
    Object* second = Object::Create("AfterRestart");
    NewGamePanel* again = BuildNewGamePanelScreen(*second);
    again->data = panel->data;
    again->UnlockNewLevel();
    EXPECT_EQ(again->unlockedDataIndex, 2);
    EXPECT_EQ(GameData::Cash(), 20);
}

TEST_F(NewGamePanelTest, TheStripTicksOnlyWithSoundEffectsOn) {
    // Turned off before the strip starts. The clip must not even reach the backend, so silence by
    // volume alone would fail the count below.
    Settings::SetIsSfx(false);
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    PressNewGame();
    engine.RunFor(1.0);
    EXPECT_FALSE(panel->scrollAudio->isPlaying());
    EXPECT_EQ(backend->Count(panel->scrollAudio->clip->name()), 0);
}

TEST_F(NewGamePanelTest, LeavingMidStripDoesNotReopenThePanel) {
    // Enough for both offers, 80 and 50, so a sequence that kept running after the panel closed
    // would show up as 70 instead of 120.
    GameData::SetCash(200);
    panel->UnlockNewLevel();
    PressNewGame();
    engine.RunFor(1.0);
    panel->TapToContinueButton();   // the driver may close it; the button itself is hidden now
    EXPECT_FALSE(panel->scrollAudio->isPlaying());
    // Gives the stopped strip time to reopen the panel or make its next offer, if anything of it
    // were still running.
    engine.RunFor(6.0);
    EXPECT_FALSE(Shown(panel->fadePanel));
    EXPECT_FALSE(Shown(panel->newGameButtonPanel));
    EXPECT_EQ(GameData::Cash(), 120);   // the second offer was not charged behind the player's back
    EXPECT_TRUE(Recorded(LevelType::MarkTheBox));
}

TEST(UnlockStripData, HoldsTheSevenKindsInOfferOrderWithPicturesAndPrices) {
    std::vector<LevelSpriteData> data = UnlockStripData();
    ASSERT_EQ(data.size(), static_cast<size_t>(kLevelTypeCount));
    std::set<LevelType> kinds;
    // Starts at 0, so the first paid entry must have a price above 0 and each later one must cost
    // more than the paid one before it. The two free kinds are left out of the comparison.
    int lastPrice = 0;
    for (const LevelSpriteData& d : data) {
        kinds.insert(d.type);
        EXPECT_TRUE(d.levelSprite) << d.levelText;
        EXPECT_FALSE(d.levelText.empty());
        bool free = d.type == LevelType::AskTheClass || d.type == LevelType::SharpenThePencil;
        EXPECT_EQ(d.isUnlockedByDefault, free) << d.levelText;
        if (!free) {
            EXPECT_GT(d.price, lastPrice) << d.levelText << " should cost more than the one before";
            lastPrice = d.price;
        }
    }
    // A set drops duplicates, so equal sizes mean that no kind appears twice; with the size check
    // at the top, the strip holds as many different kinds as kLevelTypeCount.
    EXPECT_EQ(kinds.size(), data.size());
}

TEST_F(NewGamePanelTest, TheStripStopsWithTheNewTaskInTheFrame) {
    GameData::SetCash(100);
    panel->UnlockNewLevel();
    PressNewGame();
    engine.RunFor(panel->scrollAnimDuration + 0.1);
    // Brings the layouts up to date after the scroll, so both screen centres are measured from
    // current positions. They must agree to within one pixel.
    Canvas::UpdateAllLayouts();
    glm::vec2 item = panel->itemToUnlock->rectTransform()->ScreenCenter();
    glm::vec2 frame = panel->newGameUnlockPanel->Find("Frame")->GetComponent<RectTransform>()->ScreenCenter();
    EXPECT_NEAR(item.x, frame.x, 1.0f);
    EXPECT_NEAR(item.y, frame.y, 1.0f);
}

}  // namespace

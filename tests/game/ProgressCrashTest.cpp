// What a crash or a power cut can leave: every commit of the store is a state the next
// start may find, so each one must be a whole step of the game, never half of one.
#include "GameFixture.h"

#include <map>

namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot Take() {
    Snapshot s;
    for (auto& [k, v] : Prefs::All()) s[k] = v;
    return s;
}

int IntOf(const Snapshot& s, const std::string& key, int fallback) {
    auto it = s.find(key);
    return it == s.end() ? fallback : std::stoi(it->second);
}

class ProgressCrashTest : public GameFixture {
protected:
    void TearDown() override {
        Prefs::afterCommit = nullptr;
        GameFixture::TearDown();
    }
    void Record() {
        Prefs::afterCommit = [this] { commits.push_back(Take()); };
    }
    std::vector<Snapshot> commits;
};

// Two days on a loop (two levels, then one), a claim of every level, an unlock bought at
// each day end. Every stored state must add up: the place is inside the schedule, the day
// label agrees with the day, and the cash is the start plus the pay of the levels passed
// minus the price of what was unlocked.
TEST_F(ProgressCrashTest, EveryCommitOfThreeDaysIsAWholeStep) {
    const std::vector<int> levelsPerDay = {2, 1};
    constexpr int startCash = 1000;
    GameData::SetCash(startCash);
    std::map<std::string, int> prices;
    int pay = -1;
    Record();
    StartGameAsTeacher({MakeDay(2), MakeDay(1)});
    for (auto& e : gm().newGamePanel->data)
        if (!e.isUnlockedByDefault) prices[e.UnlockKey()] = e.price;

    for (int claim = 0; claim < 5; ++claim) {
        if (gm().classSelection->gameObject()->activeSelf()) {
            gm().classSelection->ConfirmButton();
            Wait(0.7);
        }
        FinishGraded(3);
        ASSERT_TRUE(pay < 0 || pay == level()->RewardCash) << "every level pays the same here";
        pay = level()->RewardCash;
        ClaimAndWait();
        if (gm().newGamePanel->isOpen()) {
            gm().newGamePanel->TapToContinueButton();
            Wait(0.5);
        }
    }
    EXPECT_EQ(Prefs::GetInt("PreviewDayNum"), 3);
    ASSERT_GT(commits.size(), 10u);

    for (size_t i = 0; i < commits.size(); ++i) {
        const Snapshot& s = commits[i];
        int day = IntOf(s, "DayNum", 0), lvl = IntOf(s, "LevelNum", 0), done = IntOf(s, "PreviewDayNum", 0);
        SCOPED_TRACE("commit " + std::to_string(i) + ": day " + std::to_string(day) + " level " + std::to_string(lvl) +
                     " done " + std::to_string(done));
        ASSERT_TRUE(day >= 0 && day < 2);
        EXPECT_TRUE(lvl >= -1 && lvl < levelsPerDay[day]) << "a place outside the day replays it";
        EXPECT_EQ(done % 2, day) << "the day label and the day moved apart";
        int passed = 0;
        for (int d = 0; d < done; ++d) passed += levelsPerDay[d % 2];
        passed += std::max(lvl, 0);
        int spent = 0;
        for (auto& [key, price] : prices) spent += IntOf(s, key, 0) == 1 ? price : 0;
        EXPECT_EQ(IntOf(s, "Cash", 0), startCash + pay * passed - spent)
            << "pay without its advance, or a price without its unlock";
    }
}

// The claim's interstitial opens during the fade: a player closing the game there finds
// the next level at the next start, paid once.
TEST_F(ProgressCrashTest, ClosingDuringTheClaimFadeResumesAtTheNextLevelPaidOnce) {
    StartGameAsTeacher({MakeDay(3)});
    FinishGraded(3);
    int reward = level()->RewardCash;
    level()->ClaimButton();
    Wait(0.3);   // the fade is running; the level is still on screen

    engine->LoadSceneNow(1);   // the next start, on what the store holds
    gm().days = {MakeDay(3)};
    Step();
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(GameData::Cash(), reward);
    ASSERT_TRUE(level());
}

}  // namespace

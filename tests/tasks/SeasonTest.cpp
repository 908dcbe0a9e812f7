/*
 * Loads the shipped schedule once per test through the game's own loader and checks the shape of
 * the whole season: its length, how its days end, when each task first appears and where the
 * tutorials sit. The last test goes round the loader and reads the raw JSON, because it compares
 * the names under "values" rather than the loaded levels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameScene.h"
#include "content/LevelCatalog.h"
#include "content/ScheduleLoader.h"
#include "tasks/TaskList.h"

// The shipped season, read the way the game reads it: its shape is what makes it one game
// rather than a set of tasks.
class SeasonTest : public ::testing::Test {
protected:
    // Tasks are registered before the schedule is loaded. A failed load is fatal here, and gtest
    // then skips the test body, so the tests can index into the days.
    void SetUp() override {
        RegisterTasks();
        result = LoadSchedule(ShippedSchedulePath(), LevelCatalog::ForSchedule(4));
        ASSERT_TRUE(result.ok()) << result.errors.front();
    }
    const std::vector<Day>& days() const { return result.days; }
    // The day index each kind first appears on.
    std::map<LevelType, int> FirstDays() const {
        // Days are walked in ascending order and emplace leaves an existing key alone, so the
        // lowest day index wins.
        std::map<LevelType, int> first;
        for (int d = 0; d < static_cast<int>(days().size()); ++d)
            for (const LevelData& l : days()[d].levelsData) first.emplace(l.level.type, d);
        return first;
    }
    ScheduleResult result;
};

TEST_F(SeasonTest, ThirtyDaysEveryOneOfThemEndingOnAGradedTask) {
    EXPECT_GE(days().size(), 30u);
    for (size_t d = 0; d < days().size(); ++d) {
        SCOPED_TRACE("day index " + std::to_string(d));
        ASSERT_FALSE(days()[d].levelsData.empty());
        EXPECT_FALSE(days()[d].subjectDatas.empty()) << "a graded task pays by the chosen class";
        EXPECT_TRUE(IsGraded(days()[d].levelsData.back().level.type)) << "the day-complete event needs a graded end";
    }
}

// Each task arrives the day after a player who takes single pay typically buys it
// (measured with tools/season/measure.py; README, how the season plays).
TEST_F(SeasonTest, EachTaskFirstAppearsTheDayAfterItsUnlockIsBought) {
    // Day indices count from 0, so CleanTheBoard at 3 arrives on the fourth day. The whole map is
    // compared: a scheduled type not listed here fails too.
    const std::map<LevelType, int> expected = {
        {LevelType::AskTheClass, 0},    {LevelType::SharpenThePencil, 0}, {LevelType::MarkTheBox, 1},
        {LevelType::CleanTheBoard, 3},  {LevelType::MonitorTheHall, 5},   {LevelType::FindTheCheater, 7},
        {LevelType::BreakTheFight, 9},
    };
    EXPECT_EQ(FirstDays(), expected);
}

TEST_F(SeasonTest, TheTutorialSlotsAreTheFirstAskAndTheFirstMark) {
    std::vector<std::pair<int, LevelType>> tutorials;
    for (int d = 0; d < static_cast<int>(days().size()); ++d)
        for (const LevelData& l : days()[d].levelsData)
            if (l.isTutorial) tutorials.emplace_back(d, l.level.type);
    // Compared in play order, so an extra, missing or moved tutorial fails.
    const std::vector<std::pair<int, LevelType>> expected = {{0, LevelType::AskTheClass}, {1, LevelType::MarkTheBox}};
    EXPECT_EQ(tutorials, expected);
    EXPECT_EQ(days()[1].levelsData.front().level.type, LevelType::MarkTheBox) << "the first mark slot is the tutorial";
}

TEST_F(SeasonTest, NoTwoDaysPlayTheSameQuestionsSheetsListsOrBoardWriting) {
    std::ifstream in(ShippedSchedulePath());
    nlohmann::json root = nlohmann::json::parse(in);
    std::map<std::string, int> playedOn;
    for (size_t d = 0; d < root["days"].size(); ++d)
        for (const auto& slot : root["days"][d]["levels"]) {
            std::string values = slot.value("values", "");
            if (values.empty() || values.find("cheater_") != std::string::npos) continue;   // a count, not content
            // On a repeat emplace inserts nothing and returns the earlier entry, which lets the
            // message name both days. A repeat within one day counts as well.
            auto [it, fresh] = playedOn.emplace(values, static_cast<int>(d));
            EXPECT_TRUE(fresh) << values << " on day indices " << it->second << " and " << d;
        }
}

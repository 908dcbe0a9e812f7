/*
 * Checks the two gates hall data passes before a level can use it: the layout check, which weighs
 * the order of student types against the number of task lists, and the JSON reader, which gives
 * level values or an error text. Failures are matched by a fragment of the message, so the words
 * around that fragment are free to change. The last test runs the reader over the hall records on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tasks/MonitorTheHall/MonitorTheHallLevel.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevelTemplate.h"

using json = nlohmann::json;
using T = HallStudentType;

namespace {
// Builds one list in the record's own shape, an object holding a "tasks" array; `good` marks all
// its lines alike.
json List(int lines, bool good = true) {
    json tasks = json::array();
    for (int i = 0; i < lines; ++i) tasks.push_back({{"taskText", "Task " + std::to_string(i)}, {"isCorrect", good}});
    return {{"tasks", tasks}};
}
}  // namespace

// There may be fewer lists than students (2 for 4 passes) but not more: 3 lists for 3 students
// pass, 4 fail.
TEST(MonitorTheHallLayout, TheLayoutRulesThatKeepThePatrolInRange) {
    struct Case {
        std::vector<T> types;
        size_t lists;
        const char* problem;   // a word of the message, or null when sound
    } cases[] = {
        {{T::Normal, T::Normal, T::Bully, T::Victim}, 2, nullptr},
        {{T::Normal, T::Bully, T::Victim}, 3, nullptr},
        {{T::Normal, T::Bully, T::Victim}, 4, "task lists"},
        {{T::Normal, T::Bully}, 1, "not followed by the victim"},
        {{T::Normal, T::Bully, T::Normal, T::Victim}, 1, "not followed by the victim"},
        {{T::Normal, T::Normal}, 2, "ends on a normal student"},
        {{}, 0, "no students"},
    };
    for (const Case& c : cases) {
        std::string got = MonitorTheHallLevel::CheckLayout(c.types, c.lists);
        if (!c.problem) EXPECT_EQ(got, "");
        else EXPECT_NE(got.find(c.problem), std::string::npos) << got;
    }
    EXPECT_EQ(MonitorTheHallLevel::CheckLayout(HallLayout(), 0), "") << "the shipped hall itself";
    // Counts the students who are not victims. Adding a normal student or a bully to the shipped
    // hall without changing kPayDivisor fails here.
    int judged = 0;
    for (T t : HallLayout()) judged += t != T::Victim;
    EXPECT_EQ(judged, MonitorTheHallLevel::kPayDivisor) << "so the pay never passes the top of the range";
}

TEST(MonitorTheHallValues, ReadsAGoodRecordAndRejectsWhatTheHallCannotShow) {
    std::string error;
    json good = {{"tasksData", {List(3), List(kHallTaskLines, false)}}};
    auto v = std::dynamic_pointer_cast<MonitorTheHallLevelValues>(ParseMonitorTheHallValues(good, error));
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->tasksData.size(), 2u);
    EXPECT_EQ(v->tasksData[1].tasks.size(), static_cast<size_t>(kHallTaskLines));
    EXPECT_FALSE(v->tasksData[1].tasks[0].isCorrect);

    struct Bad {
        json record;
        const char* says;
    } bad[] = {
        {{{"tasksData", {List(kHallTaskLines + 1), List(1)}}}, "the dialog shows"},
        {{{"tasksData", {List(1), List(1), List(1), List(1), List(1)}}}, "task lists but only"},
        {{{"tasksData", {List(1)}}}, "student 1 is judged by its list but has no tasks"},
        {{{"tasksData", {List(1), {{"tasks", {{{"isCorrect", true}}}}}}}}, "needs \"taskText\""},
        {{{"tasks", json::array()}}, "needs \"tasksData\""},
    };
    for (const Bad& b : bad) {
        // Cleared so that the message of the previous record cannot satisfy this one's search.
        error.clear();
        EXPECT_FALSE(ParseMonitorTheHallValues(b.record, error)) << b.record.dump();
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(MonitorTheHallValues, EveryShippedHallRecordLoads) {
    std::filesystem::path dir = std::filesystem::path(CLASSACT_ASSET_DIR) / "data/levels";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no asset folder at " << dir;
    int seen = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        if (f.path().filename().string().rfind("hall_", 0) != 0) continue;
        std::ifstream in(f.path());
        std::string error;
        EXPECT_TRUE(ParseMonitorTheHallValues(json::parse(in), error)) << f.path() << ": " << error;
        ++seen;
    }
    // Without this, a folder with no hall records would pass with nothing checked.
    EXPECT_GT(seen, 0);
}

/*
 * Feeds schedules to ParseSchedule and LoadSchedule and checks the days they return or the errors
 * they report. A stub catalog stands in for the game's levels, rooms and tuning parsers, and small
 * record files in a temporary folder serve the "values" paths. Good input must fill in defaults;
 * faulty input must give no days and a message that names the place and the fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/ScheduleLoader.h"

namespace {

// The smallest tuning record: one number, enough to show that a values file was read and reached
// its level.
struct AskValues : LevelValues {
    int questions = 0;
};

class ScheduleLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id gives test processes running at the same time separate folders, so one's
        // TearDown cannot delete another's files.
        dir = std::filesystem::temp_directory_path() / ("schedule-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "levels");
        std::ofstream(dir / "levels/ask.json") << R"({"questions": 3})";
        // The text stops after the key, so this record exists and can be read but fails as JSON.
        std::ofstream(dir / "levels/broken.json") << R"({"questions": )";
        // Three rooms make 0 to 2 the valid indexes, which the error for room 5 quotes.
        catalog.roomCount = 3;
        // An empty result marks a name as unknown; the two names known here must agree with the
        // list in levelNames, which the error message offers as choices.
        catalog.findLevel = [](std::string_view name) -> std::optional<LevelTemplate> {
            if (name == "AskTheClassLevel") return LevelTemplate{LevelType::AskTheClass, {}};
            if (name == "SharpenThePencilLevel") return LevelTemplate{LevelType::SharpenThePencil, {}};
            return std::nullopt;
        };
        catalog.levelNames = [] { return std::vector<std::string>{"AskTheClassLevel", "SharpenThePencilLevel"}; };
        // Follows the parser's contract: a null result comes with the reason in error, a good one
        // with a shared record.
        catalog.parseValues = [](LevelType, const nlohmann::json& j, std::string& error) -> LevelValuesPtr {
            if (!j.contains("questions")) {
                error = "missing \"questions\"";
                return nullptr;
            }
            auto v = std::make_shared<AskValues>();
            v->questions = j["questions"];
            return v;
        };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    ScheduleResult Parse(const char* text) {
        // The text must be well-formed, since json::parse throws here before ParseSchedule is
        // reached. Malformed schedules are therefore tested through LoadSchedule. dir is the base
        // for paths such as "levels/ask.json".
        return ParseSchedule(nlohmann::json::parse(text), "schedule.json", dir, catalog);
    }

    std::filesystem::path dir;
    ScheduleCatalog catalog;
};

TEST_F(ScheduleLoaderTest, ReadsDaysClassesAndLevelsWithDefaults) {
    auto r = Parse(R"({"days": [
        {"classes": [{"name": "Maths", "room": 2, "onAd": true}],
         "levels": [{"level": "AskTheClassLevel", "values": "levels/ask.json", "tutorial": true},
                    {"level": "SharpenThePencilLevel"}]},
        {"levels": [{"level": "SharpenThePencilLevel"}]}]})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    ASSERT_EQ(r.days.size(), 2u);
    const SubjectData& s = r.days[0].subjectDatas[0];
    EXPECT_EQ(s.name, "Maths");
    EXPECT_EQ(s.roomPrefabIndex, 2);
    // The JSON gives no pay, so 10 and 20 are the loader's defaults.
    EXPECT_EQ(s.minPay, 10);
    EXPECT_EQ(s.maxPay, 20);
    EXPECT_TRUE(s.onAd);
    EXPECT_TRUE(r.days[0].levelsData[0].isTutorial);
    // The cast is unchecked; it holds because the stub parser creates nothing but AskValues.
    EXPECT_EQ(std::static_pointer_cast<AskValues>(r.days[0].levelsData[0].levelValues)->questions, 3);
    EXPECT_EQ(r.days[0].levelsData[1].level.type, LevelType::SharpenThePencil);
    // A day may leave out its classes when none of its levels is graded, as with the pencil level
    // here.
    EXPECT_TRUE(r.days[1].subjectDatas.empty());
}

// Pairs a faulty schedule with a part of the message it must cause; matching a fragment leaves the
// rest of the wording free.
struct BadCase {
    const char* json;
    const char* expectedFragment;
};

TEST_F(ScheduleLoaderTest, EveryFaultNamesWhereAndHowToMendIt) {
    // Apart from the fault under test the entries are kept valid: the cases on tuning records
    // offer a class, for example, so that the lack of one does not add its own error.
    const BadCase cases[] = {
        {R"({"days": []})", "at least one day"},
        {R"({"days": [{"levels": []}]})", "day 0: needs \"levels\""},
        {R"({"days": [{"levels": [{"level": "Nope"}]}]})", "day 0, level 0: unknown level \"Nope\"; use one of: AskTheClassLevel"},
        {R"({"days": [{"classes": [{"name": "A", "room": 5}], "levels": [{"level": "SharpenThePencilLevel"}]}]})",
         "day 0, class 0: \"room\" 5 is not a room; use 0 to 2"},
        {R"({"days": [{"classes": [{"name": "A", "room": 0, "minPay": 30, "maxPay": 20}], "levels": [{"level": "SharpenThePencilLevel"}]}]})",
         "minPay <= maxPay"},
        {R"({"days": [{"levels": [{"level": "AskTheClassLevel", "values": "levels/ask.json"}]}]})",
         "day 0: has a graded task but offers no class"},
        {R"({"days": [{"classes": [{"name": "A", "room": 0}], "levels": [{"level": "AskTheClassLevel", "values": "levels/missing.json"}]}]})",
         "cannot read tuning record \"levels/missing.json\""},
        {R"({"days": [{"classes": [{"name": "A", "room": 0}], "levels": [{"level": "AskTheClassLevel", "values": "levels/broken.json"}]}]})",
         "is not valid JSON"},
        // A folder or an empty path opens as a stream on some systems and used to throw.
        {R"({"days": [{"classes": [{"name": "A", "room": 0}], "levels": [{"level": "AskTheClassLevel", "values": "levels"}]}]})",
         "cannot read tuning record \"levels\""},
        {R"({"days": [{"classes": [{"name": "A", "room": 0}], "levels": [{"level": "AskTheClassLevel", "values": ""}]}]})",
         "cannot read tuning record \"\""},
        {R"({"days": [{"classes": [{"room": 0}], "levels": [{"level": "SharpenThePencilLevel"}]}]})", "needs a \"name\""},
        {R"({"days": [{"classes": [{"name": "A", "room": "zero"}], "levels": [{"level": "SharpenThePencilLevel"}]}]})",
         "\"room\" must be a whole number"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.json);
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_TRUE(r.days.empty()) << "a faulty schedule is never used";
        bool found = false;
        // One schedule may report several errors, in any order, so a match in any of them is
        // enough.
        for (auto& e : r.errors) found = found || e.find(c.expectedFragment) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.expectedFragment << "' in: " << r.errors.front();
    }
}

TEST_F(ScheduleLoaderTest, MissingOrMalformedFileIsReported) {
    auto missing = LoadSchedule(dir / "nope.json", catalog);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.errors[0].find("cannot read the schedule"), std::string::npos);
    // A folder exists but is no file, and must give the same error as a missing path.
    auto folder = LoadSchedule(dir / "levels", catalog);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.errors[0].find("cannot read the schedule"), std::string::npos);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadSchedule reads it.
    std::ofstream(dir / "bad.json") << "{ days: ";
    auto bad = LoadSchedule(dir / "bad.json", catalog);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.errors[0].find("not valid JSON"), std::string::npos);
}

}  // namespace

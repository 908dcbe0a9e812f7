/*
 * Checks the parser of the exam's level values on accepted counts, on rejected records with their
 * messages, and on the level files in the asset folder. The tests hand the parser JSON and read
 * back either a values object or an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tasks/FindTheCheater/FindTheCheaterLevelTemplate.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelValues.h"

using json = nlohmann::json;

namespace {
std::shared_ptr<FindTheCheaterLevelValues> Parse(const std::string& text, std::string& error) {
    // The cast yields null both when the parser rejects the record and when it returns another
    // type. Malformed text makes json::parse throw, so the cases must be valid JSON.
    return std::dynamic_pointer_cast<FindTheCheaterLevelValues>(ParseFindTheCheaterValues(json::parse(text), error));
}
}  // namespace

TEST(FindTheCheaterValues, TakesACountFromOneToTheSeats) {
    for (int n : {1, 4, kFindTheCheaterSeats}) {
        std::string error;
        auto v = Parse("{\"numOfCheaters\": " + std::to_string(n) + "}", error);
        ASSERT_TRUE(v) << error;
        EXPECT_EQ(v->numOfCheaters, n);
    }
}

TEST(FindTheCheaterValues, RejectsWhatTheExamCannotRunWith) {
    struct Case {
        const char* record;
        const char* says;   // part of the message
    };
    const Case cases[] = {
        {R"({"numOfCheaters": 0})", "needs a cheater"},        // the pay would divide by zero
        {R"({"numOfCheaters": -2})", "from 1 to"},
        {R"({"numOfCheaters": 10})", "9 students"},            // the draw would run dry
        {R"({"numOfCheaters": 2.5})", "whole number"},
        {R"({"numOfCheaters": "3"})", "whole number"},
        {R"({})", "needs \"numOfCheaters\""},
        {R"([3])", "needs \"numOfCheaters\""},
        {R"({"numOfCheaters": 2, "cheaters": 2})", "unknown field \"cheaters\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::string error;
        EXPECT_FALSE(Parse(c.record, error));
        // Matching a part of the message shows that the record failed for the intended reason.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(FindTheCheaterValues, TheShippedRecordsAllRead) {
    namespace fs = std::filesystem;
    int seen = 0;
    for (const auto& e : fs::directory_iterator(fs::path(CLASSACT_ASSET_DIR) / "data" / "levels")) {
        // rfind with position 0 is a prefix test: other level files are skipped.
        if (e.path().filename().string().rfind("cheater_", 0) != 0) continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path());
        std::string error;
        EXPECT_TRUE(ParseFindTheCheaterValues(json::parse(in), error)) << error;
        ++seen;
    }
    // Without this, a folder with no matching file would pass unchecked.
    EXPECT_GT(seen, 0);
}

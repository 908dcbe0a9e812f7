/*
 * Hands hand-built and shipped JSON records to ParseMarkTheBoxValues and checks what comes back. A
 * good record must give a pointer that casts to MarkTheBoxLevelValues, with sheets and answers in
 * the order written; a bad one must give null and an error text naming the entry. The small
 * builders make records for both the reading test and the table of bad cases, while the last test
 * walks the asset directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"

using json = nlohmann::json;

namespace {

json Answer(const std::string& label, bool right) { return {{"label", label}, {"isCorrect", right}}; }
// All answers made here are right: Sheet(2) holds "2 + 0 = 2" and "2 + 1 = 3". Tests that need a
// wrong answer build it with Answer.
json Sheet(int answers) {
    json a = json::array();
    for (int i = 0; i < answers; ++i) a.push_back(Answer("2 + " + std::to_string(i) + " = " + std::to_string(2 + i), true));
    return {{"testSheetAnswers", a}};
}

TEST(MarkTheBoxValues, ReadsSheetsInOrder) {
    json r = {{"subject", "Maths"},
              {"testSheetsData", {{{"testSheetAnswers", {Answer("7 x 8 = 56", true), Answer("9 x 6 = 56", false)}}},
                                  Sheet(1)}}};
    std::string error;
    // The cast gives null both for a refused record and for values of another type, so the assert
    // must come before the first use of v.
    auto v = std::dynamic_pointer_cast<MarkTheBoxLevelValues>(ParseMarkTheBoxValues(r, error));
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->subject, "Maths");
    ASSERT_EQ(v->testSheetsData.size(), 2u);
    ASSERT_EQ(v->testSheetsData[0].testSheetAnswers.size(), 2u);
    EXPECT_EQ(v->testSheetsData[0].testSheetAnswers[1].label, "9 x 6 = 56");
    EXPECT_FALSE(v->testSheetsData[0].testSheetAnswers[1].isCorrect);
    EXPECT_TRUE(v->testSheetsData[0].testSheetAnswers[0].isCorrect);
}

struct BadCase {
    const char* name;
    json record;
    const char* mentions;   // the entry the message must name
};

class MarkTheBoxBadRecord : public ::testing::TestWithParam<BadCase> {};

// A record the level would crash or hang on is refused, naming the entry to mend.
TEST_P(MarkTheBoxBadRecord, IsRefusedNamingTheEntry) {
    std::string error;
    EXPECT_EQ(ParseMarkTheBoxValues(GetParam().record, error), nullptr);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Sheets and answers are counted from 0 in the messages, so the empty second sheet is "sheet 1".
// The text "has 5 answers" for kMarkTheBoxMaxBoxes + 1 also ties that constant to 4; changing it
// means changing this row.
INSTANTIATE_TEST_SUITE_P(
    Records, MarkTheBoxBadRecord,
    ::testing::Values(
        BadCase{"NoSheets", {{"testSheetsData", json::array()}}, "testSheetsData"},
        BadCase{"NotAnObject", json::array(), "testSheetsData"},
        BadCase{"EmptySheet", {{"testSheetsData", {Sheet(2), {{"testSheetAnswers", json::array()}}}}}, "sheet 1"},
        BadCase{"MoreAnswersThanBoxes", {{"testSheetsData", {Sheet(kMarkTheBoxMaxBoxes + 1)}}}, "sheet 0: has 5 answers"},
        BadCase{"NoLabel", {{"testSheetsData", {{{"testSheetAnswers", {{{"isCorrect", true}}}}}}}}, "sheet 0, answer 0"},
        BadCase{"MarkNotABool",
                {{"testSheetsData", {{{"testSheetAnswers", {{{"label", "x"}, {"isCorrect", "yes"}}}}}}}},
                "\"isCorrect\""},
        BadCase{"UnknownField", {{"testSheetsData", {Sheet(1)}}, {"sheets", 3}}, "unknown field \"sheets\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every shipped record loads, with 3 to 5 sheets of answers both right and wrong.
TEST(MarkTheBoxValues, ShippedRecordsLoad) {
    namespace fs = std::filesystem;
    int records = 0;
    for (const auto& e : fs::directory_iterator(fs::path(CLASSACT_ASSET_DIR) / "data" / "levels")) {
        const std::string name = e.path().filename().string();
        // Finding the prefix at position 0 means the name starts with it; other levels' records
        // share the directory.
        if (name.rfind("mark_", 0) != 0) continue;
        ++records;
        std::ifstream in(e.path());
        // With exceptions off, malformed JSON gives a discarded value instead of a throw, and the
        // parser receives it like any other record.
        json r = json::parse(in, nullptr, false);
        std::string error;
        auto v = std::dynamic_pointer_cast<MarkTheBoxLevelValues>(ParseMarkTheBoxValues(r, error));
        ASSERT_TRUE(v) << name << ": " << error;
        EXPECT_GE(v->testSheetsData.size(), 3u) << name;
        EXPECT_LE(v->testSheetsData.size(), 5u) << name;
        // Counted over the whole record, so a single sheet may be all right or all wrong.
        int right = 0, wrong = 0;
        for (const auto& s : v->testSheetsData)
            for (const auto& a : s.testSheetAnswers) (a.isCorrect ? right : wrong)++;
        EXPECT_GT(right, 0) << name;
        EXPECT_GT(wrong, 0) << name;
    }
    // Without this floor the test would pass when no file name matched.
    EXPECT_GE(records, 5);
}

}  // namespace

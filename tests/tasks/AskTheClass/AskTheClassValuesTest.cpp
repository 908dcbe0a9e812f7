/*
 * Checks how question records are read from JSON: first a good one, then a table of faulty ones
 * with the message each must give. The same fault is then sent through the schedule loader, which
 * has to add the file's name to the message. Last, the shipped records are loaded from the asset
 * folder and held to authoring rules that are stricter than the parser's own. Except for the
 * loader test, records go straight to the parser, which reports a fault by returning null and
 * filling the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tasks/AskTheClass/AskTheClassLevelTemplate.h"
#include "content/LevelCatalog.h"
#include "content/ScheduleLoader.h"
#include "tasks/AskTheClass/AskTheClassLevelValues.h"
#include "tasks/TaskList.h"

namespace {

using nlohmann::json;

// The text must be valid JSON, since json::parse throws otherwise; faults meant for the parser lie
// in the content. The cast gives null both when the parser refuses the record and when it returns
// another type of values.
std::shared_ptr<AskTheClassLevelValues> Parse(const std::string& text, std::string& error) {
    return std::dynamic_pointer_cast<AskTheClassLevelValues>(ParseAskTheClassValues(json::parse(text), error));
}

TEST(AskTheClassValuesTest, ReadsQuestionsAndAnswersInOrder) {
    std::string error;
    auto v = Parse(R"({"questions": [
        {"questionStatement": "What is 7 + 5?", "answers": [
            {"answerStatement": "13", "isCorrect": false},
            {"answerStatement": "12", "isCorrect": true},
            {"answerStatement": ""},
            {"answerStatement": "75"}]},
        {"questionStatement": "Capital of France?", "answers": [{"answerStatement": "Paris", "isCorrect": true}]}]})",
                   error);
    // Stops here on null, before the pointer is used, and shows the parser's own reason.
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->questions.size(), 2u);
    const Question& q = v->questions[0];
    EXPECT_EQ(q.questionStatement, "What is 7 + 5?");
    ASSERT_EQ(q.answers.size(), 4u);
    EXPECT_EQ(q.answers[1].answerStatement, "12");
    EXPECT_TRUE(q.answers[1].isCorrect);
    EXPECT_EQ(q.answers[2].answerStatement, "") << "an empty answer keeps the hand down";
    EXPECT_FALSE(q.answers[3].isCorrect) << "isCorrect defaults to false";
}

struct BadRecord {
    const char* json;
    const char* fragment;
};

TEST(AskTheClassValuesTest, EveryFaultNamesTheEntryAndTheFix) {
    const char* ok = R"({"answerStatement": "4", "isCorrect": true})";
    // Wraps a list of answers in an otherwise good record, so the fault can only be in the
    // answers. An empty string gives an empty list.
    auto with = [&](const std::string& answers) {
        return R"({"questions": [{"questionStatement": "What is 2 + 2?", "answers": [)" + answers + "]}]}";
    };
    // Each row is a record and a piece of the message it must cause. Positions in messages count
    // from 0, so the second answer is "answer 1". In the row with too many answers, the good one
    // plus a to f makes 7 for 6 students, hence "remove 1". A right answer with empty text does
    // not count, because nobody would say it.
    const std::string cases[][2] = {
        {R"({})", "needs \"questions\": a list of at least one question"},
        {R"({"questions": []})", "needs \"questions\""},
        {R"({"questions": [3]})", "question 0: must be an object"},
        {R"({"questions": [{"answers": [)" + std::string(ok) + "]}]}", "question 0: needs \"questionStatement\""},
        {R"({"questions": [{"questionStatement": "Q?"}]})", "question 0 (\"Q?\"): needs \"answers\", a list of 1 to 6"},
        {with(""), "needs \"answers\""},
        {with(R"({"answerStatement": "4", "isCorrect": "yes"})"), "answer 0: \"isCorrect\" must be true or false"},
        {with(R"({"isCorrect": true})"), "answer 0: needs \"answerStatement\""},
        {with(R"({"answerStatement": "5", "isCorrect": false})"), "no right answer is said aloud"},
        {with(R"({"answerStatement": "", "isCorrect": true})"), "no right answer is said aloud"},
        {with(std::string(ok) + R"(, {"answerStatement": "4"})"), "answer 1: \"4\" is given twice"},
        {with(std::string(ok) + R"(, {"answerStatement": "5", "iscorrect": true})"),
         "answer 1: unknown field \"iscorrect\"; the fields are \"answerStatement\", \"isCorrect\""},
        {with(std::string(ok) + ",{\"answerStatement\":\"a\"},{\"answerStatement\":\"b\"},{\"answerStatement\":\"c\"},"
                                "{\"answerStatement\":\"d\"},{\"answerStatement\":\"e\"},{\"answerStatement\":\"f\"}"),
         "has 7 answers but the class has 6 students; remove 1"},
        {R"({"questions": [{"questionStatement": "Q?", "answers": [{"answerStatement": "x", "isCorrect": true}]}], "extra": 1})",
         "the record: unknown field \"extra\""},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(Parse(c[0], error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << "\n  said: " << error;
    }
}

TEST(AskTheClassValuesTest, TheScheduleLoaderNamesTheFileOfABadRecord) {
    RegisterTasks();
    // The process id keeps test runs that share the temporary folder apart.
    auto dir = std::filesystem::temp_directory_path() / ("ask-values-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loader opens it. Its single answer leaves out "isCorrect", which then defaults to
    // false.
    std::ofstream(dir / "levels/ask_bad.json")
        << R"({"questions": [{"questionStatement": "Q?", "answers": [{"answerStatement": "x"}]}]})";
    ScheduleResult r = ParseSchedule(json::parse(R"({"days": [{"classes": [{"name": "Maths", "room": 0}],
        "levels": [{"level": "AskTheClassLevel", "values": "levels/ask_bad.json"}]}]})"),
                                     "schedule.json", dir, (RegisterTasks(), LevelCatalog::ForSchedule(3)));
    // Removed before the checks, so a failed assertion does not leave the folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors[0].find("levels/ask_bad.json"), std::string::npos) << r.errors[0];
    // The parser's message has to survive inside the loader's, so the author sees both the file
    // and the entry.
    EXPECT_NE(r.errors[0].find("question 0 (\"Q?\"): no right answer"), std::string::npos) << r.errors[0];
}

// The shipped records: they load, and each reads as a fair quiz at phone size.
TEST(AskTheClassValuesTest, ShippedQuestionRecordsLoadAndFollowTheAuthoringRules) {
    std::filesystem::path dir = std::filesystem::path(CLASSACT_ASSET_DIR) / "data" / "levels";
    int files = 0;
    // Shared by all the files, so a question repeated in another record is caught whatever order
    // the folder is listed in.
    std::set<std::string> questionsSeen;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 tests for a prefix: "ask_x.json" is taken, "task_x.json" is
        // skipped.
        if (name.rfind("ask_", 0) != 0 || entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(name);
        std::ifstream in(entry.path());
        // With exceptions off, broken JSON comes back as a discarded value, so the failure is
        // reported under this file's name.
        json record = json::parse(in, nullptr, false);
        ASSERT_FALSE(record.is_discarded());
        std::string error;
        auto v = std::dynamic_pointer_cast<AskTheClassLevelValues>(ParseAskTheClassValues(record, error));
        ASSERT_TRUE(v) << error;
        EXPECT_GE(v->questions.size(), 3u);
        for (const Question& q : v->questions) {
            SCOPED_TRACE(q.questionStatement);
            EXPECT_TRUE(questionsSeen.insert(q.questionStatement).second) << "asked in two records";
            // Counts bytes, not letters: an accented letter in UTF-8 takes two or more of the 60.
            EXPECT_LE(q.questionStatement.size(), 60u) << "three banner lines at most";
            // Narrower than the parser, which accepts 1 to 6 answers and also empty ones.
            EXPECT_GE(q.answers.size(), 3u);
            EXPECT_LE(q.answers.size(), 5u);
            int right = 0;
            for (const Answer& a : q.answers) {
                EXPECT_FALSE(a.answerStatement.empty());
                EXPECT_LE(a.answerStatement.size(), 24u) << "one bubble line";
                right += a.isCorrect ? 1 : 0;
            }
            EXPECT_EQ(right, 1) << "one right answer among sensible wrong ones";
        }
    }
    // Without a minimum, a changed prefix or an empty folder would let the test pass with nothing
    // checked.
    EXPECT_GE(files, 8);
}

}  // namespace

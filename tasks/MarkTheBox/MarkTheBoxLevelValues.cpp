/*
 * Turns a level's JSON record into MarkTheBoxLevelValues, or into one error text for whoever wrote
 * the record. Problems are collected while the sheets and answers are walked, so a single run
 * reports as many as possible. Values are returned only when that list ends up empty.
 */
#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"

#include <nlohmann/json.hpp>

#include "tasks/Shared/RecordErrors.h"

using json = nlohmann::json;

LevelValuesPtr ParseMarkTheBoxValues(const json& record, std::string& error) {
    // Without a usable sheet list there is nothing to walk, so this case returns at once. The
    // contains test must precede the indexing, because reading a missing key from a const json
    // object is undefined.
    if (!record.is_object() || !record.contains("testSheetsData") || !record["testSheetsData"].is_array() ||
        record["testSheetsData"].empty()) {
        error = "needs \"testSheetsData\": a list of at least one sheet, e.g. {\"testSheetsData\": "
                "[{\"testSheetAnswers\": [{\"label\": \"2 + 2 = 4\", \"isCorrect\": true}]}]}";
        return nullptr;
    }
    std::vector<std::string> errors;
    auto values = std::make_shared<MarkTheBoxLevelValues>();
    CheckKnownFields(record, {"subject", "testSheetsData"}, "the record", errors);
    // The subject is optional: when absent the default stays, and an empty text is accepted.
    if (record.contains("subject")) {
        if (record["subject"].is_string()) values->subject = record["subject"].get<std::string>();
        else errors.push_back("the record: \"subject\" must be a text, e.g. \"Maths\"");
    }
    const json& sheets = record["testSheetsData"];
    for (size_t si = 0; si < sheets.size(); ++si) {
        const json& js = sheets[si];
        std::string where = "sheet " + std::to_string(si);
        if (!js.is_object() || !js.contains("testSheetAnswers") || !js["testSheetAnswers"].is_array() ||
            js["testSheetAnswers"].empty()) {
            errors.push_back(where + ": needs \"testSheetAnswers\", a list of 1 to " +
                             std::to_string(kMarkTheBoxMaxBoxes) + " answers");
            // Skips just this sheet. Later ones keep their index in the record, so messages still
            // point to the right place, counting from 0.
            continue;
        }
        CheckKnownFields(js, {"testSheetAnswers"}, where, errors);
        const json& as = js["testSheetAnswers"];
        // The subtraction below can't wrap, since it runs only when there are too many answers.
        // The extra answers are still checked.
        if (as.size() > static_cast<size_t>(kMarkTheBoxMaxBoxes))
            errors.push_back(where + ": has " + std::to_string(as.size()) + " answers but the paper has " +
                             std::to_string(kMarkTheBoxMaxBoxes) + " boxes; remove " +
                             std::to_string(as.size() - kMarkTheBoxMaxBoxes));
        TestSheetData sheet;
        for (size_t ai = 0; ai < as.size(); ++ai) {
            const json& ja = as[ai];
            std::string aw = where + ", answer " + std::to_string(ai);
            if (!ja.is_object()) {
                errors.push_back(aw + ": must be an object with \"label\" and \"isCorrect\"");
                continue;
            }
            CheckKnownFields(ja, {"label", "isCorrect"}, aw, errors);
            TestSheetAnswerData a;
            if (!ja.contains("label") || !ja["label"].is_string() || ja["label"].get<std::string>().empty())
                errors.push_back(aw + ": needs \"label\", the answer written on the sheet");
            else
                a.label = ja["label"].get<std::string>();
            if (!ja.contains("isCorrect") || !ja["isCorrect"].is_boolean())
                errors.push_back(aw + ": needs \"isCorrect\": true (it deserves a tick) or false (a cross)");
            else
                a.isCorrect = ja["isCorrect"].get<bool>();
            // An answer with a bad field is still added, but its error makes the whole result be
            // dropped at the end.
            sheet.testSheetAnswers.push_back(std::move(a));
        }
        values->testSheetsData.push_back(std::move(sheet));
    }
    if (!errors.empty()) {
        error = JoinErrors(errors);
        return nullptr;
    }
    return values;
}

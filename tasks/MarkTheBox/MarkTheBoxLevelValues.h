#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/LevelValues.h"
#include "tasks/MarkTheBox/TestSheetData.h"

// The tuning record of a mark-the-box slot (assets/data/levels/mark_*.json): the sheets to
// mark, one student each.
class MarkTheBoxLevelValues : public LevelValues {
public:
    std::vector<TestSheetData> testSheetsData;
    // The subject written on the paper's header ("MATHS TEST"); empty leaves it plain.
    std::string subject;
};

// The most answer boxes the paper carries.
inline constexpr int kMarkTheBoxMaxBoxes = 4;

// Reads a mark-the-box record:
//   { "subject": "Maths",
//     "testSheetsData": [ { "testSheetAnswers": [ { "label": "7 x 8 = 56", "isCorrect": true } ] } ] }
// Returns null with `error` naming the entry and the fix when a rule the task depends on is
// broken: at least one sheet, each with 1 to kMarkTheBoxMaxBoxes answers, each answer with
// a label.
LevelValuesPtr ParseMarkTheBoxValues(const nlohmann::json& record, std::string& error);

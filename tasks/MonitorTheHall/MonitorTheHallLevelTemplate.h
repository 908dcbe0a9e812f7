#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Template.h"
#include "game/LevelValues.h"
#include "tasks/Shared/HallStudentType.h"

class Object;

// The hall level template: the school hallway (no classroom) with the walking camera and
// its two tools, the student spots with their models' places, skeletons and moves, the
// task-list and bully dialogs, the choice buttons, the start control, the reticle and the
// spray bar, the right and wrong bursts, and the task's sounds. The teacher waits by the
// principal's door.
inline constexpr int kHallTaskLines = 4;   // lines the task dialog shows
// The hall's students in visiting order: two to judge by their lists, then the bully and
// the victim, so three students are judged, the pay's divisor.
const std::vector<HallStudentType>& HallLayout();

void BuildMonitorTheHallLevel(Object& root);
Template MonitorTheHallLevelTemplate();

// Reads a hall record:
//   { "tasksData": [ { "tasks": [ { "taskText": "Homework handed in", "isCorrect": true } ] } ] }
// Entry i is the task list of student i. Rejected, naming the entry and the fix: more lists
// than the hall has students, a list longer than the dialog (kHallTaskLines), a line with
// no text, and a normal student with no list.
LevelValuesPtr ParseMonitorTheHallValues(const nlohmann::json& record, std::string& error);

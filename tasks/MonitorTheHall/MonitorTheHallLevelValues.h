#pragma once
#include <vector>

#include "game/LevelValues.h"
#include "tasks/Shared/HallStudentTask.h"

// One student's task list.
struct TaskData {
    std::vector<HallStudentTask> tasks;
};

// The tuning record of a hall slot (assets/data/levels/hall_*.json): entry i is the task
// list of the hall's student i.
class MonitorTheHallLevelValues : public LevelValues {
public:
    std::vector<TaskData> tasksData;
};

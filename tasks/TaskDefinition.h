#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/LevelCatalog.h"
#include "engine/Template.h"
#include "game/BotMove.h"
#include "game/LevelType.h"
#include "game/TaskCommand.h"

class Level;

// Everything the rest of the game needs to know about one classroom task, in one place.
// Each task folder defines one (in its <Task>Task.cpp) and tasks/TaskList.cpp lists them
// all once; the level catalog, the schedule loader, autoplay and the automation script
// all read from that list, so they can never disagree about a task.
struct TaskDefinition {
    // One schedule name the task answers to ("AskTheClassLevel"), with the kind it stamps
    // on the level (stored keys, unlocks and grading go by the kind) and its template.
    struct Entry {
        std::string levelName;
        LevelType kind = LevelType::AskTheClass;
        Template build;
    };

    std::string name;                    // the task folder's name, e.g. "AskTheClass"
    std::vector<Entry> entries;
    // Reads the task's tuning record; none when the task reads none. Registered for the
    // kind of the first entry.
    LevelCatalog::ValuesParser parseValues;
    // How autoplay plays a running level of this task, through the real input path.
    std::function<BotMove(Level& level)> bot;
    // The task's own automation-script commands (e.g. `mark BOXPATH tick|cross`).
    std::vector<TaskCommand> commands;
};

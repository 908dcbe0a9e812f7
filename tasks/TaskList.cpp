/*
 * Collects the definitions of the tasks into one table and answers from it: by schedule name, as
 * catalog entries, and as one list of script commands. The table is built on the first AllTasks
 * call and stays until the program ends, so the pointers FindTask returns remain valid.
 */
#include "tasks/TaskList.h"

#include "tasks/AskTheClass/AskTheClassTask.h"
#include "tasks/BreakTheFight/BreakTheFightTask.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardTask.h"
#include "tasks/FindTheCheater/FindTheCheaterTask.h"
#include "tasks/MarkTheBox/MarkTheBoxTask.h"
#include "tasks/MonitorTheHall/MonitorTheHallTask.h"
#include "tasks/Practice/PracticeTask.h"
#include "tasks/SharpenThePencil/SharpenThePencilTask.h"

const std::vector<TaskDefinition>& AllTasks() {
    // Adding a task: one line here, and its folder under tasks/ (see the README).
    static const std::vector<TaskDefinition> tasks = {
        PracticeTask(),
        AskTheClassTask(),
        SharpenThePencilTask(),
        MarkTheBoxTask(),
        MonitorTheHallTask(),
        BreakTheFightTask(),
        EraseTheBlackboardTask(),
        FindTheCheaterTask(),
    };
    return tasks;
}

const TaskDefinition* FindTask(std::string_view levelName) {
    for (const TaskDefinition& t : AllTasks())
        for (const TaskDefinition::Entry& e : t.entries)
            if (e.levelName == levelName) return &t;
    return nullptr;
}

void RegisterTasks() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const TaskDefinition& t : AllTasks()) {
        for (const TaskDefinition::Entry& e : t.entries) {
            // The table is const, so the template is copied before its name is changed; for the
            // sharpening task it becomes "SharpenThePencilLevel".
            Template build = e.build;
            build.name = e.levelName;   // the driver stamps the level with this name
            LevelCatalog::Register(e.levelName, {e.kind, build});
        }
        // front() needs an entry, so a task without entries registers no reader.
        if (t.parseValues && !t.entries.empty()) LevelCatalog::RegisterValues(t.entries.front().kind, t.parseValues);
    }
}

std::vector<TaskCommand> AllTaskCommands() {
    std::vector<TaskCommand> all;
    for (const TaskDefinition& t : AllTasks()) all.insert(all.end(), t.commands.begin(), t.commands.end());
    return all;
}

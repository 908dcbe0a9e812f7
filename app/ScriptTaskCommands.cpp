#include "app/ScriptTaskCommands.h"

#include <vector>

#include "app/ScriptRunner.h"
#include "game/TaskCommand.h"

namespace {
// Each task's TaskCommand values, one line per task, e.g. `for (auto& c : MarkTheBoxCommands()) out.push_back(c);`.
std::vector<TaskCommand> TaskCommands() {
    std::vector<TaskCommand> out;
    return out;
}
}  // namespace

void AddTaskScriptCommands(ScriptRunner& runner) {
    for (const TaskCommand& c : TaskCommands()) runner.AddCommand(c);
}

#pragma once
#include <string_view>
#include <vector>

#include "tasks/TaskDefinition.h"

// Every task of the game, listed once (tasks/TaskList.cpp).
const std::vector<TaskDefinition>& AllTasks();

// The task whose entry has this schedule name, or null.
const TaskDefinition* FindTask(std::string_view levelName);

// Puts every task's entries and record readers into the level catalog (once; later calls
// do nothing). The app and the test fixtures call it before loading a schedule.
void RegisterTasks();

// Every script command the tasks bring.
std::vector<TaskCommand> AllTaskCommands();

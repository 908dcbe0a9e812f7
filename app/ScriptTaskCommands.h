#pragma once

class ScriptRunner;

// Registers the game commands the tasks bring (`mark BOXPATH tick|cross`, `aim PATH`...)
// into the script's command table, before the script is loaded and checked.
void AddTaskScriptCommands(ScriptRunner& runner);

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/BotMove.h"

// A game command of the automation script that a task brings, e.g. `mark BOXPATH tick|cross`.
// The script runner checks every line before the run and plays the moves through the real
// pointer path, frame by frame, before the next line.
struct TaskCommand {
    std::string name;    // the first word of the line
    std::string usage;   // shown when a line is refused, e.g. "mark BOXPATH tick|cross"
    // Checks the arguments (the words after the name) before the run: empty when fine,
    // otherwise what is wrong.
    std::function<std::string(const std::vector<std::string>& args)> check;
    // At run time: the finger moves that carry the command out. Sets `error` (and returns
    // nothing) when it cannot be done now, e.g. the box is not on screen.
    std::function<std::vector<BotMove>(const std::vector<std::string>& args, std::string& error)> moves;
};

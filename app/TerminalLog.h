#pragma once
#include <string>
#include <string_view>

#include "engine/Log.h"

// What the terminal shows of the log. Every line still goes to the log file of the data
// folder (and the state dump) unchanged; the terminal gets warnings, errors, the few lines
// meant for the person at it (autoplay's result, where a screenshot went) and a one-line
// summary at the end, or every line with --verbose. Rich-text markup (<color=Red>, <b>)
// becomes terminal colours on a terminal and is dropped elsewhere.
class TerminalLog {
public:
    // Replaces the log's own echo with this filter.
    static void Install(bool verbose, bool colour);
    // The closing line: where the log is and how much was kept out of the terminal.
    static void PrintSummary(const std::string& logFile);

    // Whether a line of this level and text reaches the terminal when not verbose.
    static bool Shown(LogLevel level, std::string_view text);
    // The line as the terminal prints it: markup turned into ANSI colours, or removed.
    static std::string Render(std::string_view text, bool colour);
};

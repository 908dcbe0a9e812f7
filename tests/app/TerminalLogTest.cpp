/*
 * Checks which log lines reach the terminal and how their markup is rendered there or stripped for
 * other outputs.
 */
#include <gtest/gtest.h>

#include "app/TerminalLog.h"

namespace {

TEST(TerminalLog, ShowsWarningsErrorsAndTheLinesForThePersonAtTheTerminal) {
    // Warnings and errors are shown here; for Info the text decides, so "Fetch failed" stays
    // hidden at that level although it sounds like an error.
    const struct {
        LogLevel level;
        const char* text;
        bool shown;
    } cases[] = {
        {LogLevel::Warning, "remote config: not found", true},
        {LogLevel::Error, "the schedule has no days", true},
        {LogLevel::Info, "Autoplay: 1 day(s) played", true},
        {LogLevel::Info, "Screenshot 540x960 saved to a.png", true},
        {LogLevel::Info, "-------- Interstitial loaded --------", false},
        {LogLevel::Info, "Defaul Device Json Settings {\"platform\":\"Android\"}", false},
        {LogLevel::Info, "Fetch failed for unknown reason", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalLog::Shown(c.level, c.text), c.shown) << c.text;
}

TEST(TerminalLog, MarkupBecomesColoursOnATerminalAndGoesElsewhere) {
    const char* line = "<color=Red><b>Firebase Local Json Activated</b></color>";
    EXPECT_EQ(TerminalLog::Render(line, false), "Firebase Local Json Activated");
    std::string coloured = TerminalLog::Render(line, true);
    // In ANSI codes 31 is red, 1 is bold and 0 resets. The reset must be the last four characters,
    // or the colour would run into later output.
    EXPECT_NE(coloured.find("\033[31m"), std::string::npos);
    EXPECT_NE(coloured.find("\033[1m"), std::string::npos);
    EXPECT_NE(coloured.find("Firebase Local Json Activated"), std::string::npos);
    EXPECT_EQ(coloured.substr(coloured.size() - 4), "\033[0m");
    // Only known tags are markup; other angle brackets pass through.
    EXPECT_EQ(TerminalLog::Render("a < b and c > d, <unknown> kept", false), "a < b and c > d, <unknown> kept");
    // Without markup no reset is appended, even with colours on.
    EXPECT_EQ(TerminalLog::Render("plain", true), "plain");
}

}  // namespace

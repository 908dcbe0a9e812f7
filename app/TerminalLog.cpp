/*
 * Filters the log on its way to stderr. Install registers a sink that counts every line, drops the
 * ones Shown rejects unless verbose, and prints the rest through Render. PrintSummary later
 * reports the counts, so both work on one process-wide State.
 */
#include "app/TerminalLog.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace {
struct State {
    int id = 0;
    bool verbose = false, colour = false;
    int total = 0, shown = 0, warnings = 0, errors = 0;
};
State& S() {
    static State s;
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which plain char can give for non-ASCII bytes,
    // hence the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* Ansi(const std::string& colourName) {
    static const std::map<std::string, const char*> codes{
        {"red", "\033[31m"},    {"green", "\033[32m"}, {"yellow", "\033[33m"}, {"blue", "\033[34m"},
        {"magenta", "\033[35m"}, {"cyan", "\033[36m"},  {"white", "\033[37m"},  {"orange", "\033[33m"}};
    auto it = codes.find(Lower(colourName));
    // An unknown colour name gives an empty code, so Render still removes its tag but the text
    // keeps its current colour.
    return it == codes.end() ? "" : it->second;
}
}  // namespace

bool TerminalLog::Shown(LogLevel level, std::string_view text) {
    if (level != LogLevel::Info) return true;
    // Lines written for the person at the terminal.
    for (std::string_view prefix : {"Autoplay: ", "Screenshot "})
        if (text.substr(0, prefix.size()) == prefix) return true;
    return false;
}

std::string TerminalLog::Render(std::string_view text, bool colour) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Only known tags are consumed; otherwise just the '<' is copied and scanning resumes
        // after it. In "1 < 2 <b>x</b>" the first '<' pairs with the '>' of <b>, is not known and
        // is printed, and <b> is still recognised afterwards.
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string tag = Lower(text.substr(i + 1, end - i - 1));
                bool known = true;
                std::string code;
                if (tag == "b") code = "\033[1m";
                else if (tag == "i") code = "\033[3m";
                else if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") code = "\033[0m";
                else if (tag.rfind("color=", 0) == 0) code = Ansi(std::string(text.substr(i + 7, end - i - 7)));
                else if (tag.rfind("size=", 0) == 0) code = "";
                else known = false;
                if (known) {
                    if (colour) out += code;
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    // Ends with a reset so that an unclosed tag cannot colour the terminal's following lines.
    if (colour && out.find("\033[") != std::string::npos) out += "\033[0m";
    return out;
}

void TerminalLog::Install(bool verbose, bool colour) {
    State& s = S();
    s.verbose = verbose;
    s.colour = colour;
    Log::SetEcho(false);
    // A second Install replaces the earlier sink; with both in place each line would be counted
    // and printed twice. An id of 0 means none is installed.
    if (s.id) Log::RemoveSink(s.id);
    s.id = Log::AddSink([](LogLevel level, const std::string& text) {
        State& st = S();
        // Counting comes before the filter, so the summary includes lines the terminal never
        // showed.
        ++st.total;
        if (level == LogLevel::Warning) ++st.warnings;
        if (level == LogLevel::Error) ++st.errors;
        if (!st.verbose && !Shown(level, text)) return;
        ++st.shown;
        const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, Render(text, st.colour).c_str());
    });
}

void TerminalLog::PrintSummary(const std::string& logFile) {
    const State& s = S();
    if (s.verbose) return;
    std::fprintf(stderr, "class-act: %d log lines (%d warnings, %d errors) in %s; --verbose prints them all here\n",
                 s.total, s.warnings, s.errors, logFile.c_str());
}

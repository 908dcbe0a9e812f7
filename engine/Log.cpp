/*
 * Sends each line to up to four places in a fixed order: memory, stderr, the open file and the
 * sinks. All calls share one static state, and Info, Warning, Error and WarnOnce all end in Write.
 */
#include "engine/Log.h"

#include "engine/LogFile.h"

#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace {
struct LogState {
    std::vector<std::string> lines;
    LogFile file;
    bool echo = true;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    // The transparent comparator lets WarnOnce look up a string_view without building a string.
    std::set<std::string, std::less<>> warned;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::string text(line);
    // Dropping a quarter at once avoids shifting the whole vector for each new line: at 4000 lines
    // the oldest 1000 go, which leaves 3001 after the push.
    if (s.lines.size() >= RingSize) s.lines.erase(s.lines.begin(), s.lines.begin() + RingSize / 4);
    s.lines.push_back(std::string(Prefix(level)) + text);
    if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    if (s.file.IsOpen()) s.file.Append(std::string(Prefix(level)) + text + "\n");
    // Sinks get the text without its level prefix, in id order.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

void Log::WarnOnce(std::string_view key, std::string_view line) {
    auto& s = State();
    if (s.warned.find(key) != s.warned.end()) return;
    // Recorded before the warning goes out, so a sink that calls WarnOnce with the same key does
    // not recurse.
    s.warned.emplace(key);
    Warning(line);
}

void Log::OpenFile(const std::string& path, size_t maxBytes) { State().file.Open(path, maxBytes); }

void Log::CloseFile() { State().file.Close(); }

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }
const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view fragment) {
    for (auto& l : State().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ClearLines() {
    State().lines.clear();
    // Forgetting the keys lets WarnOnce report them again after a clear.
    State().warned.clear();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

/*
 * Turns script text into checked lines, then plays them one frame at a time. LoadText splits and
 * checks each line against the command table and keeps the script only if all of them pass, so the
 * run can look commands up without checking again. BeforeFrame drives the run: it drains the
 * queued finger moves, then polls the pending action, then starts the next line. Commands report
 * back through Fail and Finish, which set the state that ends the loop. Commands and the
 * watch-only setting must be in place before loading, because only the load consults them.
 */
#include "app/ScriptRunner.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace {
std::vector<std::string> ArgsOf(const ScriptRunner::Line& line) {
    return {line.words.begin() + 1, line.words.end()};
}

// Splits a line (comment already stripped) into words, keeping where each begins.
ScriptRunner::Line Split(int number, std::string text) {
    ScriptRunner::Line line;
    line.number = number;
    line.text = std::move(text);
    const std::string& t = line.text;
    const char* blanks = " \t\r\v\f";
    // Passing npos to substr arithmetic is avoided by ending the last word at the text's size; the
    // next search then starts there and finds nothing. "tap  A B" gives starts 0, 5 and 7.
    for (size_t at = t.find_first_not_of(blanks); at != std::string::npos; at = t.find_first_not_of(blanks, at)) {
        size_t end = t.find_first_of(blanks, at);
        if (end == std::string::npos) end = t.size();
        line.starts.push_back(at);
        line.words.push_back(t.substr(at, end - at));
        at = end;
    }
    return line;
}
}  // namespace

// Cuts from the raw text instead of joining words, so inner spacing survives: for "say  a   b "
// ArgsFrom(0) is "a   b". An index past the last argument gives an empty string.
std::string ScriptRunner::Line::ArgsFrom(size_t i) const {
    if (i + 1 >= words.size()) return "";
    std::string rest = text.substr(starts[i + 1]);
    rest.erase(rest.find_last_not_of(" \t\r\v\f") + 1);
    return rest;
}

ScriptRunner::ScriptRunner() { AddBuiltInScriptCommands(*this); }

bool ScriptRunner::AddCommand(Command command) {
    if (command.name.empty() || commands_.count(command.name)) return false;
    // The key is copied first because the command, its name included, is moved in the same call.
    std::string name = command.name;
    commands_.emplace(std::move(name), std::move(command));
    return true;
}

bool ScriptRunner::AddCommand(const TaskCommand& task) {
    Command c;
    c.name = task.name;
    c.usage = task.usage.empty() ? task.name : task.usage;
    c.maxArgs = std::numeric_limits<size_t>::max();   // the task's check judges the words
    // The lambdas hold their own copies of the task's functions, so the TaskCommand may be gone by
    // the time the script runs.
    c.check = [check = task.check](const Line& line) { return check ? check(ArgsOf(line)) : std::string(); };
    c.start = [moves = task.moves](ScriptRunner& runner, const Line& line) -> Action {
        std::string error;
        std::vector<BotMove> planned = moves ? moves(ArgsOf(line), error) : std::vector<BotMove>{};
        // An error drops the planned moves and ends the script. Otherwise they are only queued
        // here, and BeforeFrame plays them out before it starts another line.
        if (!error.empty()) runner.Fail(error);
        else runner.player().Add(planned);
        return nullptr;
    };
    return AddCommand(std::move(c));
}

const ScriptRunner::Command* ScriptRunner::FindCommand(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptRunner::Usages() const {
    std::vector<std::string> out;
    for (auto& [name, c] : commands_) out.push_back(c.usage);
    return out;
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the script";
        loadRefused_ = true;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), file, error);
}

bool ScriptRunner::IsWatchCommand(const std::string& name) {
    // The rfind from position 0 is a prefix test, so a task command named "expect-..." counts as
    // watching too.
    return name == "wait" || name == "frames" || name == "wait-for" || name == "screenshot" || name == "dump" ||
           name == "quit" || name.rfind("expect-", 0) == 0;
}

std::string ScriptRunner::CheckLine(const Line& line) const {
    const Command* c = FindCommand(line.words[0]);
    if (!c) return "unknown command '" + line.words[0] + "'";
    if (watchOnly_ && !IsWatchCommand(c->name))
        return "'" + c->name + "' moves the finger, and beside --autoplay a script may only watch "
               "(wait, frames, wait-for, screenshot, dump, expect-..., quit)";
    // The count is tested before the command's own check, which can then rely on having between
    // minArgs and maxArgs arguments.
    if (line.args() < c->minArgs || line.args() > c->maxArgs)
        return "wrong number of arguments (" + std::to_string(line.args()) + "); usage: " + c->usage;
    if (c->check)
        if (std::string why = c->check(line); !why.empty()) return why + "; usage: " + c->usage;
    return "";
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    lines_.clear();
    next_ = 0;
    // current_ points into lines_, so it must not outlive the lines cleared above.
    current_ = nullptr;
    action_ = nullptr;
    finished_ = false;
    error_.clear();
    loadRefused_ = false;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool background = false;   // pause and resume must alternate; known before the run
    while (std::getline(in, raw)) {
        ++number;
        // A '#' cuts the line even in the middle of a word: "tap a#b" is read as "tap a".
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        Line line = Split(number, raw);
        // Blank and comment lines are dropped but already counted, so reported numbers match the
        // file. CheckLine needs at least one word.
        if (line.words.empty()) continue;
        std::string why = CheckLine(line);
        if (why.empty() && line.words[0] == "pause" && background) why = "the app is already in the background";
        if (why.empty() && line.words[0] == "resume" && !background) why = "resume without a pause before it";
        if (!why.empty()) {
            error = name + ":" + std::to_string(number) + ": " + why;
            loadRefused_ = true;
            lines_.clear();
            return false;
        }
        if (line.words[0] == "pause") background = true;
        if (line.words[0] == "resume") background = false;
        lines_.push_back(std::move(line));
    }
    return true;
}

void ScriptRunner::Fail(const std::string& why) {
    // Only the first failure is kept. Before any line has started the number is 0.
    if (!failed()) error_ = name_ + ":" + std::to_string(current_ ? current_->number : 0) + ": " + why;
    finished_ = true;
}

int ScriptRunner::Status() const {
    // A refused load leaves error_ empty, so it has to be tested before failed().
    if (loadRefused_) return kBadScript;
    return failed() ? kExpectationFailed : kRanToEnd;
}

// One call may start several lines: those that neither queue moves nor return an action run back
// to back until something needs a frame.
bool ScriptRunner::BeforeFrame() {
    while (!finished_) {
        if (player_.Step()) return true;   // moves in flight: let the frame run
        if (action_) {
            // An unfinished action gets one poll a frame. It may have called Fail or Finish while
            // being polled, hence the test of finished_.
            if (!action_()) return !finished_;
            action_ = nullptr;
            continue;   // it may have queued moves
        }
        if (next_ >= lines_.size()) {
            finished_ = true;
            break;
        }
        current_ = &lines_[next_++];
        // at() finds the name because the load check looked it up and commands are never removed
        // from the table.
        const Command& c = commands_.at(current_->words[0]);
        action_ = c.start(*this, *current_);
    }
    return false;
}

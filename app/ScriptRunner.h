#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/BotMovePlayer.h"
#include "game/TaskCommand.h"

// Plays an automation script: one command a line, '#' starts a comment. Every command,
// built in or brought by a task, sits in one table that serves both the load check and the
// run, so a bad line stops the script before anything is played. Before every frame the app
// calls BeforeFrame, which injects input and advances the script; an input command lets the
// frames it needs run before the next line, so a tap is one whole click.
class ScriptRunner {
public:
    // Exit statuses of a scripted run.
    static constexpr int kRanToEnd = 0, kExpectationFailed = 1, kBadScript = 2;

    // One line of the script, comment stripped.
    struct Line {
        int number = 0;
        std::string text;
        std::vector<std::string> words;   // words[0] is the command
        std::vector<size_t> starts;       // where each word begins in `text`
        size_t args() const { return words.size() - 1; }
        const std::string& arg(size_t i) const { return words[i + 1]; }
        // The text from argument `i` to the end of the line, as written.
        std::string ArgsFrom(size_t i) const;
    };

    // Polled once before each frame until it answers true (done). A command that only
    // queues finger moves or checks something returns no action.
    using Action = std::function<bool()>;

    struct Command {
        std::string name;
        std::string usage;   // e.g. "tap PATH [COUNT INTERVAL]"
        size_t minArgs = 0, maxArgs = 0;
        // Checks the arguments before the run: empty when fine, otherwise the reason.
        std::function<std::string(const Line& line)> check;
        // Starts the line; may queue moves on player(), or Fail.
        std::function<Action(ScriptRunner& runner, const Line& line)> start;
    };

    struct Hooks {
        std::function<bool(const std::string& path, std::string& error)> screenshot;   // window only
        // The app going to the background (true) and back (false), as the window's minimise does.
        std::function<void(bool paused)> pause;
    };

    ScriptRunner();   // with the built-in commands

    // Adds a command to the table; false (and nothing changes) when the name is taken.
    bool AddCommand(Command command);
    // A task's game command: its check runs at load, its finger moves are played through
    // the real pointer path, frame by frame, before the next line.
    bool AddCommand(const TaskCommand& command);
    const Command* FindCommand(const std::string& name) const;
    // Every command's usage, in name order.
    std::vector<std::string> Usages() const;

    // Checks the whole file first, so a bad line stops the run before anything is played.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Beside the bot (--autoplay) a script may only watch: wait, frames, screenshots, dumps,
    // expectations and quit; a line that would move the finger is refused at load.
    void SetWatchOnly(bool watchOnly) { watchOnly_ = watchOnly; }
    static bool IsWatchCommand(const std::string& name);
    const Hooks& hooks() const { return hooks_; }

    // Returns false once the script has finished or failed.
    bool BeforeFrame();
    bool finished() const { return finished_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }   // "script.txt:12: reason"
    // kBadScript when the load check refused it, kExpectationFailed when a line failed,
    // else kRanToEnd.
    int Status() const;

    // For the commands while they run.
    void Fail(const std::string& why);
    void Finish() { finished_ = true; }
    BotMovePlayer& player() { return player_; }

private:
    std::string CheckLine(const Line& line) const;

    std::map<std::string, Command> commands_;
    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    const Line* current_ = nullptr;
    Action action_;
    BotMovePlayer player_;
    bool loadRefused_ = false;
    bool finished_ = false;
    std::string error_;
    Hooks hooks_;
    bool watchOnly_ = false;
};

// The commands every script has (ScriptBuiltins.cpp).
void AddBuiltInScriptCommands(ScriptRunner& runner);

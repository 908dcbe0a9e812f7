#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class Object;

// Plays an automation script: one command a line, '#' starts a comment.
// expect-pref KEY unset checks that nothing is stored under KEY.
//   expect-pref-at-least KEY N
//   wait SECONDS | frames N | tap PATH | press X Y | move X Y | release
//   drag X1 Y1 X2 Y2 SECONDS | key NAME | expect-pref KEY VALUE | expect-active PATH BOOL
//   expect-log TEXT | wait-for PATH SECONDS | dump FILE | screenshot FILE | quit
// Coordinates are screen pixels, origin bottom left, y up. Before every frame the app
// calls BeforeFrame, which injects input and advances the script.
class ScriptRunner {
public:
    struct Hooks {
        // Where an object is on screen (UI rectangle centre, or its world position seen by the main camera).
        std::function<std::optional<glm::vec2>(Object*)> locate;
        std::function<bool(const std::string& path, std::string& error)> dump;
        std::function<bool(const std::string& path, std::string& error)> screenshot;
        // Extra commands of the game (e.g. drawing a mark): expands one line into plain
        // commands that run next; returns false (with a reason) to reject it.
        std::function<bool(const std::vector<std::string>& words, std::vector<std::string>& expansion,
                           std::string& error)> custom;
    };

    // Parses the whole file first, so a bad line stops the run before anything is played.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Returns false once the script has finished or failed.
    bool BeforeFrame();
    bool finished() const { return finished_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }   // "script.txt:12: reason"

private:
    struct Command {
        int line;
        std::vector<std::string> words;
    };
    bool Validate(const Command& c, std::string& why) const;
    bool Execute(Command& c);   // true when the command is done
    void Fail(const Command& c, const std::string& why);

    std::string name_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    bool started_ = false;   // the current command has begun
    double waitUntil_ = 0;
    long long framesLeft_ = 0;
    int phase_ = 0;          // progress within multi-frame commands
    double dragStart_ = 0;
    bool finished_ = false;
    std::string error_;
    Hooks hooks_;
};

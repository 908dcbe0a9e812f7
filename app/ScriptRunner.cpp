#include "app/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace {
bool ToDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
bool ToLong(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
std::string Rest(const std::vector<std::string>& w, size_t from) {
    std::string out;
    for (size_t i = from; i < w.size(); ++i) out += (i > from ? " " : "") + w[i];
    return out;
}
struct Arity {
    const char* name;
    size_t min, max;
};
constexpr Arity kCommands[] = {
    {"wait", 1, 1},        {"frames", 1, 1},     {"tap", 1, 1},          {"press", 2, 2},
    {"move", 2, 2},        {"release", 0, 0},    {"drag", 5, 5},         {"key", 1, 1},
    {"expect-pref", 2, 2}, {"expect-pref-at-least", 2, 2}, {"expect-active", 2, 2}, {"expect-log", 1, 99}, {"wait-for", 2, 2},
    {"dump", 1, 1},        {"screenshot", 1, 1}, {"quit", 0, 0},
};
}  // namespace

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the script";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), file, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    commands_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        Command c{number, {}};
        for (std::string w; words >> w;) c.words.push_back(w);
        if (c.words.empty()) continue;
        std::string why;
        if (!Validate(c, why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::Validate(const Command& c, std::string& why) const {
    const std::string& cmd = c.words[0];
    size_t args = c.words.size() - 1;
    for (const Arity& a : kCommands) {
        if (cmd != a.name) continue;
        if (args < a.min || args > a.max) {
            why = "'" + cmd + "' takes " + (a.min == a.max ? std::to_string(a.min) : std::to_string(a.min) + " or more") +
                  " argument(s), got " + std::to_string(args);
            return false;
        }
        double d;
        long long n;
        auto number = [&](size_t i) {
            if (ToDouble(c.words[i], d)) return true;
            why = "'" + c.words[i] + "' is not a number";
            return false;
        };
        if (cmd == "wait" && (!number(1) || d < 0)) return why.empty() ? (why = "wait needs seconds >= 0", false) : false;
        if (cmd == "frames" && (!ToLong(c.words[1], n) || n < 0)) return why = "frames needs a whole number >= 0", false;
        if (cmd == "press" || cmd == "move")
            return number(1) && number(2);
        if (cmd == "drag") {
            for (size_t i = 1; i <= 5; ++i)
                if (!number(i)) return false;
            return true;
        }
        if (cmd == "key" && Input::KeyFromName(c.words[1]) == Key::None)
            return why = "unknown key '" + c.words[1] + "'", false;
        if (cmd == "expect-pref-at-least" && (!ToLong(c.words[2], n)))
            return why = "expect-pref-at-least needs a whole number", false;
        if (cmd == "expect-active" && c.words[2] != "true" && c.words[2] != "false")
            return why = "expect-active needs true or false", false;
        if (cmd == "wait-for" && !number(2)) return false;
        return true;
    }
    // Commands the game adds are checked when they run.
    if (cmd == "mark" || cmd == "draw") return true;
    why = "unknown command '" + cmd + "'";
    return false;
}

void ScriptRunner::Fail(const Command& c, const std::string& why) {
    error_ = name_ + ":" + std::to_string(c.line) + ": " + why;
    finished_ = true;
}

bool ScriptRunner::BeforeFrame() {
    while (!finished_) {
        if (next_ >= commands_.size()) {
            finished_ = true;
            break;
        }
        Command& c = commands_[next_];
        if (!Execute(c)) return !finished_;   // still running: let the frame happen
        if (finished_) break;
        ++next_;
        started_ = false;
        phase_ = 0;
    }
    return false;
}

bool ScriptRunner::Execute(Command& c) {
    const auto& w = c.words;
    const std::string& cmd = w[0];
    double d = 0;
    if (cmd == "wait") {
        if (!started_) {
            started_ = true;
            ToDouble(w[1], d);
            waitUntil_ = Time::unscaledTime + d;
        }
        return Time::unscaledTime + kTimeEpsilon >= waitUntil_;
    }
    if (cmd == "frames") {
        if (!started_) {
            started_ = true;
            ToLong(w[1], framesLeft_);
        }
        if (framesLeft_ <= 0) return true;
        --framesLeft_;
        return false;
    }
    if (cmd == "press" || cmd == "move") {
        double x, y;
        ToDouble(w[1], x);
        ToDouble(w[2], y);
        Input::InjectPointer(cmd == "press" ? PointerAction::Down : PointerAction::Move, {x, y});
        return true;   // takes effect in this frame's snapshot
    }
    if (cmd == "release") {
        Input::InjectPointer(PointerAction::Up, Input::mousePosition());
        return true;
    }
    if (cmd == "tap") {
        // Down in one frame, up in the next: the way a finger taps.
        if (phase_ == 0) {
            Object* o = SceneManager::FindObject(w[1]);
            if (!o) return Fail(c, "no object at '" + w[1] + "'"), true;
            if (!o->activeInHierarchy()) return Fail(c, "'" + w[1] + "' is not active"), true;
            auto at = hooks_.locate ? hooks_.locate(o) : std::nullopt;
            if (!at) return Fail(c, "'" + w[1] + "' is not on screen"), true;
            Input::InjectPointer(PointerAction::Move, *at);
            Input::InjectPointer(PointerAction::Down, *at);
            phase_ = 1;
            return false;
        }
        Input::InjectPointer(PointerAction::Up, Input::mousePosition());
        return true;
    }
    if (cmd == "drag") {
        double x1, y1, x2, y2, secs;
        ToDouble(w[1], x1), ToDouble(w[2], y1), ToDouble(w[3], x2), ToDouble(w[4], y2), ToDouble(w[5], secs);
        if (phase_ == 0) {
            Input::InjectPointer(PointerAction::Move, {x1, y1});
            Input::InjectPointer(PointerAction::Down, {x1, y1});
            dragStart_ = Time::unscaledTime;
            phase_ = 1;
            return false;
        }
        double t = secs <= 0 ? 1.0 : std::min(1.0, (Time::unscaledTime - dragStart_) / secs);
        Input::InjectPointer(PointerAction::Move, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        if (t < 1.0) return false;
        if (phase_ == 1) {   // one more frame held at the end, then lift
            phase_ = 2;
            return false;
        }
        Input::InjectPointer(PointerAction::Up, {x2, y2});
        return true;
    }
    if (cmd == "key") {
        Key k = Input::KeyFromName(w[1]);
        if (phase_ == 0) {
            Input::InjectKey(k, true);
            phase_ = 1;
            return false;
        }
        Input::InjectKey(k, false);
        return true;
    }
    if (cmd == "expect-pref") {
        std::string actual = "(unset)";
        for (auto& [key, value] : Prefs::All())
            if (key == w[1]) actual = value;
        if (actual != w[2] && !(w[2] == "unset" && actual == "(unset)")) Fail(c, "expected stored '" + w[1] + "' = " + w[2] + ", found " + actual);
        return true;
    }
    if (cmd == "expect-pref-at-least") {
        long long want = 0, have = 0;
        ToLong(w[2], want);
        bool stored = false;
        for (auto& [key, value] : Prefs::All())
            if (key == w[1]) stored = ToLong(value, have);
        if (!stored || have < want)
            Fail(c, "expected stored '" + w[1] + "' >= " + w[2] + ", found " +
                        (stored ? std::to_string(have) : std::string("(unset)")));
        return true;
    }
    if (cmd == "expect-active") {
        Object* o = SceneManager::FindObject(w[1]);
        bool want = w[2] == "true";
        bool is = o && o->activeInHierarchy();
        if (is != want) Fail(c, "expected '" + w[1] + "' " + (want ? "active" : "inactive") + ", it is " +
                                    (o ? (is ? "active" : "inactive") : "missing"));
        return true;
    }
    if (cmd == "expect-log") {
        std::string text = Rest(w, 1);
        if (!Log::Contains(text)) Fail(c, "no log line contains '" + text + "'");
        return true;
    }
    if (cmd == "wait-for") {
        if (!started_) {
            started_ = true;
            ToDouble(w[2], d);
            waitUntil_ = Time::unscaledTime + d;
        }
        Object* o = SceneManager::FindObject(w[1]);
        if (o && o->activeInHierarchy()) return true;
        if (Time::unscaledTime > waitUntil_) Fail(c, "'" + w[1] + "' did not become active in time");
        return finished_;
    }
    if (cmd == "dump" || cmd == "screenshot") {
        auto& hook = cmd == "dump" ? hooks_.dump : hooks_.screenshot;
        std::string why;
        if (!hook) {
            Log::Info(cmd + ": not available in this mode, skipped");
            return true;
        }
        if (!hook(w[1], why)) Fail(c, why);
        return true;
    }
    if (cmd == "quit") {
        finished_ = true;
        return true;
    }
    std::string why;
    std::vector<std::string> expansion;
    if (!hooks_.custom || !hooks_.custom(w, expansion, why)) {
        Fail(c, why.empty() ? "unknown command '" + cmd + "'" : why);
        return true;
    }
    std::vector<Command> extra;
    for (auto& line : expansion) {
        Command e{c.line, {}};
        std::istringstream words(line);
        for (std::string word; words >> word;) e.words.push_back(word);
        if (e.words.empty()) continue;
        if (!Validate(e, why)) {
            Fail(c, "expands to a bad line '" + line + "': " + why);
            return true;
        }
        extra.push_back(std::move(e));
    }
    commands_.insert(commands_.begin() + static_cast<long>(next_) + 1, extra.begin(), extra.end());
    return true;
}

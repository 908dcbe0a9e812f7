// The commands every automation script has. Each entry checks its words before the run
// and says what the line does when it runs.
#include <charconv>
#include <cmath>
#include <memory>

#include "app/ScriptRunner.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/ui/ScreenLocator.h"
#include "engine/ui/Text.h"
#include "services/Services.h"
#include "services/net/LocalReachability.h"

namespace {
using Line = ScriptRunner::Line;
using Action = ScriptRunner::Action;

// Used both by the load checks and when a line runs. stod throws on text that is no number and on
// overflow, which becomes false here; the used count refuses a tail such as "1.5s", and isfinite
// refuses "inf" and "nan", which stod itself accepts.
bool ToDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
// Whole decimal numbers only: "3.0", "+3" and an empty word all fail, as does a value beyond the
// range of long long.
bool ToLong(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
double Number(const std::string& s) {
    double d = 0;
    ToDouble(s, d);
    return d;
}
// Takes words i and i + 1 as x and y, so for a drag Point(l, 2) is the end point.
glm::vec2 Point(const Line& l, size_t i) { return {Number(l.arg(i)), Number(l.arg(i + 1))}; }

// Load checks.
std::string Numbers(const Line& l, size_t from, size_t to) {
    // The range excludes `to`, and the first bad word is the one reported. An empty string means
    // all is well, as in every load check here.
    for (size_t i = from; i < to && i < l.args(); ++i) {
        double d;
        if (!ToDouble(l.arg(i), d)) return "'" + l.arg(i) + "' is not a number";
    }
    return "";
}
std::string Seconds(const std::string& s) {
    double d;
    if (!ToDouble(s, d) || d < 0) return "'" + s + "' is not a number of seconds (0 or more)";
    return "";
}
std::string TrueOrFalse(const std::string& s) { return s == "true" || s == "false" ? "" : "'" + s + "' is neither true nor false"; }

// What a label shows, with each run of blanks or line breaks read as one space.
std::string Squeeze(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char ch : s) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            // A blank is only remembered here and written before the next visible character.
            // Leading blanks are dropped because out is still empty, trailing ones because nothing
            // follows: "  Day \n 2 " becomes "Day 2".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += ch;
    }
    return out;
}

// nullopt marks an unknown name, which lets the load check of `network` refuse the line before the
// run.
std::optional<NetworkReachability> ReachabilityNamed(const std::string& s) {
    if (s == "none") return NetworkReachability::NotReachable;
    if (s == "lan" || s == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (s == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return std::nullopt;
}

// "(unset)" is meant for failure messages. Code that must know whether a key exists asks
// Prefs::HasKey, since a stored text could read the same.
std::string StoredText(const std::string& key) {
    for (auto& [k, v] : Prefs::All())
        if (k == key) return v;
    return "(unset)";
}

// Runs `fn` at the line's start; nothing to wait for.
template <class Fn>
auto Now(Fn fn) {
    // fn is copied into the returned function, because that one is called long after this call has
    // ended. The null Action tells the runner there is no condition to poll.
    return [fn](ScriptRunner& r, const Line& l) -> Action {
        fn(r, l);
        return nullptr;
    };
}
// Waits until unscaled time has moved on by the line's seconds.
Action WaitSeconds(double seconds) {
    // The end is fixed once, at the line's start, and unscaled time keeps the wait independent of
    // the game's time scale. The epsilon absorbs rounding: a wait of 0.5 begun at 10.0 ends at
    // 10.5 even if the summed frame steps land a hair below it.
    double until = Time::unscaledTime + seconds;
    return [until] { return Time::unscaledTime + kTimeEpsilon >= until; };
}

// Reports the failure itself, with a different message for a missing and for an inactive object. A
// caller that gets null just returns.
Object* Target(ScriptRunner& r, const std::string& path) {
    Object* o = SceneManager::FindObject(path);
    if (!o) r.Fail("no object at '" + path + "'");
    else if (!o->activeInHierarchy()) r.Fail("'" + path + "' is not active");
    return o && o->activeInHierarchy() ? o : nullptr;
}
}  // namespace

// Each entry gives the name, the usage text, the least and greatest number of words after the
// name, the load check (null when the word count is enough) and the function that starts the line.
// SIZE_MAX lets the last value run on over several words. An Action returned by the start function
// is polled until it gives true.
void AddBuiltInScriptCommands(ScriptRunner& runner) {
    std::vector<ScriptRunner::Command> all;
    all.push_back({"wait", "wait SECONDS", 1, 1, [](const Line& l) { return Seconds(l.arg(0)); },
                   [](ScriptRunner&, const Line& l) { return WaitSeconds(Number(l.arg(0))); }});
    all.push_back({"frames", "frames N", 1, 1,
                   [](const Line& l) {
                       long long n;
                       return ToLong(l.arg(0), n) && n >= 0 ? "" : "'" + l.arg(0) + "' is not a whole number (0 or more)";
                   },
                   [](ScriptRunner&, const Line& l) -> Action {
                       long long n = 0;
                       ToLong(l.arg(0), n);
                       // The count is shared because the Action may be copied, and copies must
                       // count down together. With N = 3 the polls see 3, 2, 1 and then 0, so the
                       // fourth ends the line; with N = 0 the first one does.
                       auto left = std::make_shared<long long>(n);
                       return [left] { return (*left)-- <= 0; };
                   }});
    all.push_back({"tap", "tap PATH [COUNT INTERVAL]", 1, 3,
                   [](const Line& l) -> std::string {
                       // The word limits of 1 and 3 let two words through, so that case is refused
                       // here.
                       if (l.args() == 2) return "COUNT goes with an INTERVAL";
                       if (l.args() == 1) return "";
                       long long n;
                       if (!ToLong(l.arg(1), n) || n < 1) return "'" + l.arg(1) + "' is not a count of taps (1 or more)";
                       return Seconds(l.arg(2));
                   },
                   Now([](ScriptRunner& r, const Line& l) {
                       Object* o = Target(r, l.arg(0));
                       if (!o) return;
                       // The position is looked up once, before any tap is played, so all taps of
                       // the line land on the same point even if the object moves meanwhile.
                       auto at = LocateOnScreen(o);
                       if (!at) return r.Fail("'" + l.arg(0) + "' is not on screen");
                       long long count = 1;
                       double interval = 0;
                       // Only the three-word form has these values; otherwise it is one tap with
                       // no interval. "tap PATH 3 0.5" queues two taps with 0.5 and a last one
                       // with 0, so no idle time follows it.
                       if (l.args() == 3) ToLong(l.arg(1), count), ToDouble(l.arg(2), interval);
                       // Each tap starts INTERVAL after the one before; the line ends with the last click.
                       for (long long i = 0; i < count; ++i)
                           r.player().Add(BotMove::TapAt(*at, i + 1 < count ? static_cast<float>(interval) : 0.f));
                   })});
    all.push_back({"press", "press X Y", 2, 2, [](const Line& l) { return Numbers(l, 0, 2); },
                   Now([](ScriptRunner& r, const Line& l) { r.player().Add(BotMove::PressAt(Point(l, 0))); })});
    all.push_back({"move", "move X Y", 2, 2, [](const Line& l) { return Numbers(l, 0, 2); },
                   Now([](ScriptRunner& r, const Line& l) { r.player().Add(BotMove::MoveTo(Point(l, 0))); })});
    all.push_back({"release", "release", 0, 0, nullptr,
                   Now([](ScriptRunner& r, const Line&) { r.player().Add(BotMove::Lift()); })});
    all.push_back({"drag", "drag X1 Y1 X2 Y2 SECONDS", 5, 5,
                   [](const Line& l) {
                       // The four coordinates may be negative but the duration may not, hence two
                       // different checks; a bad coordinate is reported first.
                       std::string why = Numbers(l, 0, 4);
                       return why.empty() ? Seconds(l.arg(4)) : why;
                   },
                   Now([](ScriptRunner& r, const Line& l) {
                       glm::vec2 to = Point(l, 2);
                       // Held one more frame at the end, so the last stretch is seen before the lift.
                       r.player().Add({BotMove::PressAt(Point(l, 0)), BotMove::MoveTo(to, static_cast<float>(Number(l.arg(4)))),
                                       BotMove::MoveTo(to), BotMove::Lift()});
                   })});
    all.push_back({"key", "key NAME", 1, 1,
                   [](const Line& l) { return Input::KeyFromName(l.arg(0)) == Key::None ? "unknown key '" + l.arg(0) + "'" : ""; },
                   [](ScriptRunner&, const Line& l) -> Action {
                       // Down in one frame, up in the next, and that frame runs too.
                       Key k = Input::KeyFromName(l.arg(0));
                       // The first poll injects the key down, the second injects it up, and the
                       // third injects nothing and ends the line. Ending on the second would let
                       // the next line start before the release had a frame.
                       auto step = std::make_shared<int>(0);
                       return [k, step] {
                           if (*step < 2) Input::InjectKey(k, *step == 0);
                           return (*step)++ >= 2;
                       };
                   }});
    all.push_back({"expect-pref", "expect-pref KEY VALUE|unset", 2, SIZE_MAX, nullptr,
                   Now([](ScriptRunner& r, const Line& l) {
                       std::string want = l.ArgsFrom(1), have = StoredText(l.arg(0));
                       bool unsetWanted = want == "unset";
                       // "unset" asks whether the key exists instead of comparing texts; any other
                       // value must match the stored text exactly, so "1" does not match "1.0".
                       if (unsetWanted ? Prefs::HasKey(l.arg(0)) : have != want)
                           r.Fail("expected stored '" + l.arg(0) + "' = " + want + ", found " + have);
                   })});
    all.push_back({"expect-pref-at-least", "expect-pref-at-least KEY N", 2, 2,
                   [](const Line& l) {
                       long long n;
                       return ToLong(l.arg(1), n) ? "" : "'" + l.arg(1) + "' is not a whole number";
                   },
                   Now([](ScriptRunner& r, const Line& l) {
                       long long want = 0, have = 0;
                       ToLong(l.arg(1), want);
                       std::string text = StoredText(l.arg(0));
                       // A missing key reads as "(unset)", which is not a whole number, so it
                       // fails here just like a stored word or a number that is too small.
                       if (!ToLong(text, have) || have < want)
                           r.Fail("expected stored '" + l.arg(0) + "' >= " + l.arg(1) + ", found " + text);
                   })});
    all.push_back({"expect-active", "expect-active PATH true|false", 2, 2, [](const Line& l) { return TrueOrFalse(l.arg(1)); },
                   Now([](ScriptRunner& r, const Line& l) {
                       Object* o = SceneManager::FindObject(l.arg(0));
                       // A missing object counts as inactive: expecting false passes for it, and
                       // only the failure message tells the two apart.
                       bool want = l.arg(1) == "true", is = o && o->activeInHierarchy();
                       if (is != want)
                           r.Fail("expected '" + l.arg(0) + "' " + (want ? "active" : "inactive") + ", it is " +
                                  (o ? (is ? "active" : "inactive") : "missing"));
                   })});
    all.push_back({"expect-text", "expect-text PATH TEXT", 2, SIZE_MAX, nullptr,
                   Now([](ScriptRunner& r, const Line& l) {
                       Object* o = Target(r, l.arg(0));
                       if (!o) return;
                       // The object's own label wins over those below it, so a path may name a
                       // button or panel that merely contains its text.
                       Text* label = o->GetComponent<Text>();
                       if (!label) label = o->GetComponentInChildren<Text>();
                       if (!label) return r.Fail("'" + l.arg(0) + "' shows no text");
                       // Both sides are squeezed, so a line break in the label matches a space in
                       // the script. Letter case and punctuation still have to agree.
                       std::string want = Squeeze(l.ArgsFrom(1)), shown = Squeeze(label->text);
                       if (!label->IsActiveAndEnabled()) return r.Fail("'" + l.arg(0) + "' has its text switched off");
                       if (shown != want) r.Fail("expected '" + l.arg(0) + "' to show \"" + want + "\", it shows \"" + shown + "\"");
                   })});
    all.push_back({"expect-log", "expect-log TEXT", 1, SIZE_MAX, nullptr, Now([](ScriptRunner& r, const Line& l) {
                       std::string text = l.ArgsFrom(0);
                       if (!Log::Contains(text)) r.Fail("no log line contains '" + text + "'");
                   })});
    all.push_back({"wait-for", "wait-for PATH SECONDS", 2, 2, [](const Line& l) { return Seconds(l.arg(1)); },
                   [](ScriptRunner& r, const Line& l) -> Action {
                       double until = Time::unscaledTime + Number(l.arg(1));
                       std::string path = l.arg(0);
                       // The path is copied and looked up anew at each poll, since the object may
                       // be created or replaced during the wait. The runner is held by reference
                       // and must outlive this Action.
                       return [&r, path, until] {
                           Object* o = SceneManager::FindObject(path);
                           // Tested before the deadline, so an object that turns active in the
                           // very frame the time runs out still passes.
                           if (o && o->activeInHierarchy()) return true;
                           if (Time::unscaledTime > until + kTimeEpsilon) r.Fail("'" + path + "' did not become active in time");
                           return false;
                       };
                   }});
    all.push_back({"network", "network none|lan|wifi|carrier", 1, 1,
                   [](const Line& l) { return ReachabilityNamed(l.arg(0)) ? "" : "unknown network '" + l.arg(0) + "'"; },
                   Now([](ScriptRunner&, const Line& l) {
                       // Reading the optional without a test relies on the load check, which has
                       // refused every name that gives nullopt.
                       NetworkReachability to = *ReachabilityNamed(l.arg(0));
                       // A LocalReachability already in place is kept and only told its new state;
                       // any other kind is replaced, as it has no override to set.
                       if (auto* local = dynamic_cast<LocalReachability*>(&Services::Reachability())) local->SetOverride(to);
                       else Services::InstallReachability(std::make_unique<LocalReachability>(to, false));
                       Log::Info("Script: network " + l.arg(0));
                   })});
    // Both commands come from one body; background is captured by value so that each keeps its own
    // flag after the loop.
    for (bool background : {true, false})
        all.push_back({background ? "pause" : "resume", background ? "pause" : "resume", 0, 0, nullptr,
                       Now([background](ScriptRunner& r, const Line&) {
                           // The hook belongs to whoever runs the script and may be empty. Calling
                           // an empty std::function would throw, so the line fails with a message
                           // instead.
                           if (!r.hooks().pause) return r.Fail("the app cannot go to the background here");
                           r.hooks().pause(background);
                       })});
    all.push_back({"set-pref", "set-pref KEY VALUE|unset", 2, SIZE_MAX, nullptr, Now([](ScriptRunner&, const Line& l) {
                       const std::string& key = l.arg(0);
                       std::string value = l.ArgsFrom(1);
                       // Handled before anything is stored, so this command cannot store the word
                       // "unset" as a text.
                       if (value == "unset") return Prefs::DeleteKey(key);
                       // A stored text stays text; otherwise a whole number is stored as one.
                       const char* marker = "\x01";
                       // The marker is the fallback handed to GetString: getting it back from a
                       // key that exists is taken to mean that the value is not a text.
                       bool storedText = Prefs::HasKey(key) && Prefs::GetString(key, marker) != marker;
                       long long n;
                       // The range is tested before the cast to int: 3000000000 fits a long long
                       // but not an int, so it is stored as text. "007" becomes the number 7
                       // unless the key already holds a text.
                       if (!storedText && ToLong(value, n) && n >= INT32_MIN && n <= INT32_MAX)
                           Prefs::SetInt(key, static_cast<int>(n));
                       else
                           Prefs::SetString(key, value);
                   })});
    all.push_back({"dump", "dump FILE", 1, 1, nullptr, Now([](ScriptRunner& r, const Line& l) {
                       std::string why;
                       if (!StateDump::WriteFile(l.arg(0), why)) r.Fail(why);
                   })});
    all.push_back({"screenshot", "screenshot FILE", 1, 1, nullptr, Now([](ScriptRunner& r, const Line& l) {
                       std::string why;
                       // Unlike pause, a missing hook is only logged, so a script with screenshots
                       // still passes in a mode that cannot take them. A hook that is there but
                       // reports an error does fail the line.
                       if (!r.hooks().screenshot) return Log::Info("screenshot: not available in this mode, skipped");
                       if (!r.hooks().screenshot(l.arg(0), why)) r.Fail(why);
                   })});
    all.push_back({"quit", "quit", 0, 0, nullptr, Now([](ScriptRunner& r, const Line&) { r.Finish(); })});
    // The entries are moved because the list is thrown away right after; c is left without usable
    // content.
    for (auto& c : all) runner.AddCommand(std::move(c));
}

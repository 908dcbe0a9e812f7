/*
 * Turns the argument words into a CommandLine, or into the message that explains why they were
 * refused. Parse walks the words once from left to right; an option that needs a value takes the
 * following word, and the two helpers below accept a number only if the whole word is one. Rules
 * that involve two options, and the check that a script path is no folder, run after the walk, so
 * the order of the options does not matter to them. The first problem found ends the parse.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace {
// The word must be used up to its end: "12" passes, while "12px" stops at the p and is refused, as
// is an empty word. from_chars skips no blanks and takes no plus sign, and for an unsigned T it
// refuses a minus sign too. A value too large for T comes back as an error in ec instead of
// wrapping round.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
// stod throws for a word that starts with no number or is out of range, and the catch turns both
// into a plain false. The used count refuses trailing text such as "5s"; the comparison with 0
// refuses negative values and also NaN, which compares false. The out value may already be
// overwritten when this returns false, so callers use a local first.
bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}
}  // namespace

// This text is written by hand and nothing ties it to Parse: an option added or changed in one has
// to be changed in the other.
const char* CommandLine::HelpText() {
    return R"(Usage: class-act [options]

Class Act: a teacher's school days, one classroom task at a time.

Options:
  --help               show this help and exit
  --version            print the version and exit
  --headless           run without a window, at a fixed 1/60 s step, as fast as possible
  --script FILE        drive the game with an automation script (see the README);
                       exit status 0 at its end, 1 when a line failed, 2 for a bad script
  --autoplay           play the game like a competent player (a --script beside it may only watch)
  --days N             with --autoplay: stop after N completed days
  --bot-double-pay     with --autoplay: take double pay instead of single (measures the economy)
  --seconds S          stop after S seconds of game time
  --data-dir DIR       keep the stored progress, settings and the log all in DIR
  --assets-dir DIR     read the game's assets from DIR
  --schedule FILE      play this day schedule instead of the shipped one (a script
                       may also name one in a '# schedule: FILE' line)
  --fresh              wipe the stored progress first (a fresh install)
  --seed N             seed the random source, for repeatable runs
  --size WxH           window size in pixels (default 540x960, portrait, or the last size)
  --fullscreen         open full screen (F11 switches in the game)
  --mute               no audio device
  --test-panel         open the developer test panel at start (also the F2 key)
  --verbose            print every log line on the terminal (it always has warnings,
                       errors and a closing summary; the log file has all)
  --dev                developer keys: A skips a level without pay (also with --script,
                       --autoplay, --test-panel and while the test panel is open)
  --playground         open the playground: draw ticks and crosses on objects, wipe
                       and flip the solar panel (works with --script and --headless)
  --fixed-step         in a window too, game time moves 1/60 s a frame whatever the
                       clock says (the same screenshots before and after a change)
  --fps                show the frame time on screen and log its summary at exit
  --fps-cap N          at most N frames a second in a window (default: the display's
                       rate; 0: uncapped, no vsync)
  --bench-frames N     once the script has run (or at once), time N frames, print the
                       figures and quit
)";
}

// args must not hold the program's name, since its first word is already read as an option. Fields
// whose option is absent keep the defaults they came with, and a repeated option overwrites its
// earlier value. nullopt means success; after an error, out holds whatever was read up to that
// point.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    auto bad = [](const std::string& why) {
        return std::optional<std::string>(why + "\nTry 'class-act --help' for the list of options.");
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own increment then goes on to the next option. The
        // following word is taken whatever it looks like: "--script --mute" makes "--mute" the
        // script path. With no word left it returns false and leaves v alone.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--autoplay") out.autoplay = true;
        else if (a == "--bot-double-pay") out.botDoublePay = true;
        else if (a == "--fresh") out.fresh = true;
        else if (a == "--mute") out.mute = true;
        else if (a == "--test-panel") out.testPanel = true;
        else if (a == "--dev") out.dev = true;
        else if (a == "--verbose") out.verbose = true;
        else if (a == "--playground") out.playground = true;
        else if (a == "--fixed-step") out.fixedStep = true;
        else if (a == "--fullscreen") out.fullscreen = true;
        else if (a == "--script") {
            if (!value(out.script) || out.script.empty()) return bad("--script needs a file");
        } else if (a == "--schedule") {
            if (!value(out.schedule) || out.schedule.empty()) return bad("--schedule needs a file");
        } else if (a == "--assets-dir") {
            if (!value(out.assetsDir) || out.assetsDir.empty()) return bad("--assets-dir needs a folder");
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return bad("--data-dir needs a folder");
        } else if (a == "--seed") {
            uint64_t s = 0;
            // value has to run before ParseNumber, which reads the word it fetched. When the word
            // is absent, v is still empty and the message ends in ''.
            if (!value(v) || !ParseNumber(v, s)) return bad("--seed needs a whole number, got '" + v + "'");
            out.seed = s;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s)) return bad("--seconds needs a number of seconds, got '" + v + "'");
            out.seconds = s;
        } else if (a == "--days") {
            int d = 0;
            if (!value(v) || !ParseNumber(v, d) || d < 1) return bad("--days needs a whole number of at least 1");
            out.days = d;
        } else if (a == "--fps") {
            out.fps = true;
        } else if (a == "--fps-cap" || a == "--bench-frames") {
            int n = 0;
            // The two options share a branch but differ at zero: a cap of 0 is a setting of its
            // own, while 0 frames to measure is refused because benchFrames uses 0 for "not
            // asked".
            if (!value(v) || !ParseNumber(v, n) || n < 0 || (n == 0 && a == "--bench-frames"))
                return bad(a + " needs a whole number" + (a == "--fps-cap" ? ", 0 or more" : " of at least 1"));
            if (a == "--fps-cap") out.fpsCap = n;
            else out.benchFrames = n;
        } else if (a == "--size") {
            if (!value(v)) return bad("--size needs WIDTHxHEIGHT in pixels, for example 540x960");
            size_t x = v.find('x');
            int w = 0, h = 0;
            // The order of the tests matters: the missing x is caught before substr uses its
            // position, and the range is tested once both numbers are read. For "540x960" x is 3,
            // giving "540" and "960"; "540x960x2" fails because "960x2" is not a whole number.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 100 || h < 100 || w > 8192 || h > 8192)
                return bad("--size needs WIDTHxHEIGHT in pixels, each between 100 and 8192 (for example 540x960), got '" +
                           v + "'");
            out.width = w;
            out.height = h;
        } else {
            return bad("unknown option '" + a + "'");
        }
    }
    if (out.days && !out.autoplay) return bad("--days goes with --autoplay");
    if (out.botDoublePay && !out.autoplay) return bad("--bot-double-pay goes with --autoplay");
    if (out.playground && out.autoplay) return bad("--autoplay plays the game; the playground is for trying things by hand or by script");
    // A folder opens as an empty stream: it would run as an empty script and "pass".
    std::error_code ec;
    // With ec passed in, a path that does not exist gives false here instead of throwing, so a
    // missing script file is not reported by this check.
    if (!out.script.empty() && std::filesystem::is_directory(out.script, ec))
        return bad("--script needs a file, and '" + out.script + "' is a folder");
    return std::nullopt;
}

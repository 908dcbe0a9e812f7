#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player or a test asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    bool botDoublePay = false;     // autoplay takes double pay (through the rewarded ad)
    bool fresh = false;            // start from a fresh install: the stored state is wiped first
    bool testPanel = false;        // open the developer test panel at start
    bool mute = false;
    bool verbose = false;          // every log line on the terminal, not only warnings and errors
    bool dev = false;              // developer keys (A skips a level); scripts, autoplay and the test panel imply it
    bool playground = false;       // open the playground scene instead of the game
    std::string script;            // automation script path
    std::string dataDir;           // empty: the default data folder
    std::string assetsDir;         // empty: found beside the executable or in the install prefix
    bool fullscreen = false;
    std::string schedule;          // day schedule to play; empty: the shipped one
    std::optional<uint64_t> seed;
    std::optional<double> seconds; // stop after this much game time (headless or window)
    std::optional<int> days;       // autoplay: stop after this many completed days
    int width = 0, height = 0;     // window size; 0 = default
    bool fixedStep = false;        // a window's game time moves 1/60 s a frame (repeatable screenshots)
    bool fps = false;              // frame time on screen, its summary in the log at exit
    std::optional<int> fpsCap;     // window frames a second at most; 0 = uncapped; none = the display's
    int benchFrames = 0;           // measure this many frames after the script, print, quit

    // Returns an error message (with the hint to --help) when the arguments are bad.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static const char* HelpText();
};

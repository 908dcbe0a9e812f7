#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/LevelDumpSection.h"
#include "app/WindowPlacement.h"
#include "engine/AssetFolder.h"
#include "engine/ui/ScreenLocator.h"
#include "adlayer/AdController.h"
#include "adlayer/DeviceSettingsManager.h"
#include "adlayer/TestingAds.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "platform/DeviceInfo.h"
#include "platform/UrlOpener.h"
#include "platform/WebPage.h"
#include "services/Services.h"
#include "services/alert/NativeAlertService.h"
#include "app/ScriptRunner.h"
#include "app/TerminalLog.h"
#include "engine/ui/Canvas.h"
#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "tasks/TaskList.h"
#include "tasks/Playground/PlaygroundScene.h"
#include "app/FrameReporter.h"
#include "platform/FramePacer.h"
#include "platform/GameWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr const char* kWindowFile = "window.json";

// A script may name the schedule it is written for in a comment line of its own:
//   # schedule: progress_schedule.json      (relative to the script's folder)
fs::path ScheduleNamedByScript(const std::string& script) {
    std::ifstream in(script);
    const std::string marker = "# schedule:";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(marker, 0) != 0) continue;
        std::string name = line.substr(marker.size());
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (name.empty()) return {};
        fs::path p(name);
        return p.is_absolute() ? p : fs::path(script).parent_path() / p;
    }
    return {};
}

void WipeStoredState(const fs::path& dataDir) {
    std::error_code ec;
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db-journal"}) fs::remove(dataDir / f, ec);
}
}  // namespace

#ifdef __EMSCRIPTEN__
// For the browser test: the next move a player would make, in CSS pixels from the top left
// of the page. Returns the BotMove kind; out = x, y, seconds.
extern "C" EMSCRIPTEN_KEEPALIVE int classact_bot_next(float* out) {
    static Autoplay advisor(std::nullopt);
    BotMove m = advisor.Suggest();
    int w = 0, h = 0;
    double ratio = 1;
    WebPage::PageSize(w, h, ratio);
    out[0] = static_cast<float>(m.at.x / ratio);
    out[1] = static_cast<float>((Screen::height - m.at.y) / ratio);
    out[2] = m.seconds;
    return static_cast<int>(m.kind);
}
#endif

int App::Main(int argc, char** argv) {
    const auto launch = std::chrono::steady_clock::now();
    CommandLine cl;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = CommandLine::Parse(args, cl)) {
        std::fprintf(stderr, "class-act: %s\n", error->c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::HelpText(), stdout);
        DataFolders where = ResolveDataFolders(cl.dataDir);
        std::string error;
        fs::path assets = AssetFolder::Resolve(cl.assetsDir, error);
        std::printf("\nFiles (with these options):\n"
                    "  progress and settings  %s\n"
                    "  log                    %s\n"
                    "  assets                 %s\n",
                    where.data.c_str(), where.LogFile().c_str(), assets.empty() ? error.c_str() : assets.c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("class-act %s\n", CLASSACT_VERSION);
        return 0;
    }

    std::string assetError;
    fs::path assets = AssetFolder::Resolve(cl.assetsDir, assetError);
    if (assets.empty()) {
        std::fprintf(stderr, "class-act: %s\n", assetError.c_str());
        return 2;
    }
    AssetFolder::Set(assets);

    // The tasks' game commands join the table before the load check sees the script.
    ScriptRunner script;
    for (const TaskCommand& command : AllTaskCommands())
        if (!script.AddCommand(command)) Log::Error("script command '" + command.name + "' is taken; the task's one is left out");
    if (!cl.script.empty()) {
        std::string error;
        script.SetWatchOnly(cl.autoplay);
        if (!script.Load(cl.script, error)) {
            std::fprintf(stderr, "class-act: %s\n", error.c_str());
            return script.Status();
        }
    }

    fs::path schedule = !cl.schedule.empty() ? fs::path(cl.schedule)
                        : !cl.script.empty() ? ScheduleNamedByScript(cl.script)
                                             : fs::path();
    if (!schedule.empty()) {
        std::error_code sec;
        if (!fs::is_regular_file(schedule, sec)) {
            std::fprintf(stderr, "class-act: %s: no such schedule file\n", schedule.c_str());
            return 2;
        }
        SetSchedulePath(schedule);
    }

#ifdef __EMSCRIPTEN__
    // The page's progress lives in the folder kept in IndexedDB.
    if (cl.dataDir.empty()) cl.dataDir = std::string(WebPage::StoreRoot) + "/class-act";
    // A page has no terminal: its console is where a player or a test reads the log.
    cl.verbose = true;
#endif
    DataFolders folders = ResolveDataFolders(cl.dataDir);
    const fs::path& dataDir = folders.data;
    for (const fs::path& dir : {folders.data, folders.state}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "class-act: cannot create the folder %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    if (cl.fresh) WipeStoredState(dataDir);
    Log::OpenFile(folders.LogFile().string());
    TerminalLog::Install(cl.verbose, isatty(fileno(stderr)) != 0);
    // Every window shape gets a full-window UI: dims cover it, the HUD sits in its corners.
    Canvas::expandToWindow = true;

    std::unique_ptr<GameWindow> window;
    if (!cl.headless) {
        WindowOptions wo;
        if (auto last = WindowPlacement::Load(dataDir / kWindowFile)) {
            wo.x = last->x, wo.y = last->y;
            wo.width = last->width, wo.height = last->height;
            wo.fullscreen = last->fullscreen;
        }
        if (cl.width) {   // a size asked for: a window of that size, centred
            wo.width = cl.width, wo.height = cl.height;
            wo.x.reset(), wo.y.reset();
            wo.fullscreen = false;
        }
        if (cl.fullscreen) wo.fullscreen = true;
        wo.mute = cl.mute;
        wo.vsync = !(cl.fpsCap && *cl.fpsCap == 0);
        std::string error;
        window = GameWindow::Open(wo, error);
        if (!window) {
            std::fprintf(stderr,
                         "class-act: cannot open a window: %s.\n"
                         "Play without a window with --headless, or on a virtual display with xvfb-run -a class-act.\n",
                         error.c_str());
            return 1;
        }
    } else {
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
    }

    Log::Info("Assets from " + assets.string());

    Engine engine(EngineOptions{cl.seed.value_or(static_cast<uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count())),
                                cl.headless});
    uint64_t seed = engine.options().seed;
    auto opened = Prefs::Open(dataDir / "prefs.db");

    // The SDK stand-ins, then what the ad layer's device rules read.
    Services::InstallFromDataDir(dataDir.string(), static_cast<uint32_t>(seed));
    // A full disk: the player hears of it once; play goes on and the store keeps trying.
    Prefs::onSaveProblem = [](const std::string& message) {
        Services::NativeAlert().Show("Saved Progress Problem", message, "OK");
    };
    DeviceFacts facts = DeviceInfo::Current();
    DeviceSettingsManager::SetDeviceFacts(
        AdDeviceFacts{facts.memoryMb, facts.graphicsMemoryMb, facts.batteryPercent, facts.osDescription, facts.model});
    Settings::openUrl = [](const std::string& url) { return UrlOpener::Open(url); };

    RegisterTasks();
    RegisterGameScenes();
    engine.LoadSceneNow(cl.playground ? RegisterPlaygroundScene() : 0);
    if (!opened.ok) {
        // The player hears about lost progress (the store has logged it); the damaged file
        // is kept aside, never overwritten.
        Services::NativeAlert().Show("Saved Progress Problem", opened.playerMessage, "OK");
    }
    if (cl.testPanel) TestingAds::OpenTestPanel();
    GameManager::developerKeys = cl.dev || cl.autoplay || cl.testPanel || !cl.script.empty();
    // The app going to the background and back: the window's minimise and restore, or a script.
    auto onPause = [](bool paused) { AdController::OnApplicationPause(paused); };
    if (window) window->onPause = onPause;
    AddLevelDumpSection();

    ScriptRunner::Hooks hooks;
    hooks.pause = onPause;
    if (window)
        hooks.screenshot = [&](const std::string& path, std::string& error) {
            window->Render();
            return window->SaveScreenshot(path, error);
        };
    script.SetHooks(hooks);
    bool scripted = !cl.script.empty();
    std::optional<Autoplay> bot;
    if (cl.autoplay) bot.emplace(cl.days, cl.botDoublePay);

    // Without vsync (or on a virtual display) a window would draw as fast as it can.
    FramePacer pacer(window ? cl.fpsCap.value_or(window->DisplayRate()) : 0);
    FrameReporter frames(launch, cl.fps);
    int benchLeft = cl.benchFrames && !scripted ? cl.benchFrames : 0;

    auto last = std::chrono::steady_clock::now();
    const auto runStart = last;
    // One frame; false once the game is to end.
    auto frame = [&] {
        if (window && !window->PumpEvents()) return false;
        if (scripted && !script.BeforeFrame()) {
            if (!cl.benchFrames || script.failed()) return false;
            // The script set the scene up: now the measured frames.
            scripted = false;
            benchLeft = cl.benchFrames;
            frames.StartMeasuring();
        }
        if (bot && !bot->BeforeFrame()) return false;
        float dt = kHeadlessStep;
        if (window && !cl.fixedStep) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        engine.Step(dt);
        if (window) window->Render();
        frames.FrameShown(window.get());
#ifndef __EMSCRIPTEN__
        if (window) pacer.Wait();   // a browser paces its own frames
#endif
        if (benchLeft > 0 && --benchLeft == 0) return false;
        if (cl.seconds && Time::time >= *cl.seconds) return false;
        return true;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls one frame per display refresh; the stored progress is written to
    // IndexedDB after the frame that changed it, before the next one runs.
    WebPage::Install(onPause);
    Prefs::afterCommit = [] { WebPage::StoreChanged(); };
    static auto* webFrame = &frame;
    emscripten_set_main_loop(
        [] {
            double start = emscripten_get_now();
            bool goOn = (*webFrame)();
            WebPage::CountFrame(emscripten_get_now() - start);
            WebPage::AfterFrame();
            if (!goOn) {
                emscripten_cancel_main_loop();
                Prefs::Close();
                Log::CloseFile();
                WebPage::AfterFrame();
            }
        },
        0, 1);
#else
    while (frame()) {
    }
#endif
    if (cl.fps) Log::Info("Frame report: " + frames.Summary());
    if (cl.benchFrames)
        std::printf("bench: %dx%d, %s: %s\n", Screen::width, Screen::height,
                    window ? (window->RendererDescription() + ", " + window->LastFrameStats()).c_str() : "headless",
                    frames.Summary().c_str());

    int status = 0;
    if (bot) {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        std::printf("autoplay: %d completed day(s) stored, cash %d, %.1f s of game time in %.2f s (%.0fx real time), %d taps\n",
                    Prefs::GetInt("PreviewDayNum", 0), Prefs::GetInt("Cash", 0), Time::unscaledTime, wall,
                    wall > 0 ? Time::unscaledTime / wall : 0.0, bot->taps());
    }
    if (script.failed()) {
        std::fprintf(stderr, "class-act: %s\n", script.error().c_str());
        status = script.Status();
    }
    if (window) WindowPlacement::Save(dataDir / kWindowFile, window->Place());
    Prefs::Close();
    Prefs::onSaveProblem = nullptr;
    TerminalLog::PrintSummary(folders.LogFile().string());
    Log::CloseFile();
    return status;
}

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a window sits on the desktop: its windowed position and size (kept while it is full
// screen), and whether it is full screen.
struct WindowPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::optional<int> x, y;   // desktop position; none: centred
    bool fullscreen = false;
    std::string title = "Class Act";
    bool mute = false;
    bool hidden = false;   // tests: no window on screen
    int samples = 4;       // multisampling; 0 draws without
    bool desktopGl = false;   // skip GL ES and ask for desktop GL 3.3 core (tests the fallback)
    bool vsync = true;        // false: the swap never waits for the display (benchmarks)
};

// The desktop window: SDL2 events into engine Input (the mouse acts as the finger),
// an OpenGL ES 3 renderer of the loaded scenes, the UI above them and the overlays,
// and SDL audio with our own mixer. The only place that talks to SDL and GL.
class GameWindow {
public:
    // Null with `error` set when no display can be opened.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    virtual ~GameWindow() = default;

    // Told true when the window is minimised (the app goes to the background) and false
    // when it is restored, like a phone app's pause and resume.
    std::function<void(bool paused)> onPause;

    // Feeds pending window events to the engine; false once the player closed the window.
    virtual bool PumpEvents() = 0;
    virtual void Render() = 0;
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;

    // The last rendered frame, bottom row first, RGBA; false before the first Render.
    virtual bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    virtual std::string RendererDescription() const = 0;
    virtual bool audioOpen() const = 0;
    // Where the window is now, to open it there next time.
    virtual WindowPlace Place() const = 0;
    // F11 does the same.
    virtual void SetFullscreen(bool on) = 0;
    // Minimised windows draw nothing.
    virtual bool minimized() const = 0;
    // The display's refresh rate in Hz (60 when it does not tell).
    virtual int DisplayRate() const = 0;
    // What the last frame drew: "106 mesh draws (80000 triangles), 12 sprite draws, no multisampling".
    virtual std::string LastFrameStats() const = 0;
    // A line drawn over everything at the top left (the frame report); empty for none.
    virtual void SetOverlayText(std::string text) = 0;
};

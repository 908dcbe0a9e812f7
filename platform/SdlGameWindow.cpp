#include "platform/SdlGameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/audio/AudioBackend.h"
#include "platform/DeviceInfo.h"
#include "platform/GameIcon.h"
#include "platform/GlRenderer.h"
#include "platform/InputMapping.h"
#include "platform/MixerAudioBackend.h"
#include "platform/PngWriter.h"
#include "platform/WebPage.h"

namespace {
constexpr GLenum kNvxDedicatedVidmem = 0x9047;   // GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kB
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;  // GL_TEXTURE_FREE_MEMORY_ATI, kB (free, the best it tells)

int QueryGraphicsMemoryMb() {
    GLint kb[4] = {0, 0, 0, 0};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(kNvxDedicatedVidmem, kb);
        if (kb[0] > 0) return kb[0] / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        glGetIntegerv(kAtiTextureFreeMemory, kb);
        if (kb[0] > 0) return kb[0] / 1024;
    }
    return -1;
}

// The game takes no typed text, so X's table of compose sequences (over half a megabyte
// once parsed) would be of no use: the input method opens with an empty one. The
// variable is put back at once, so a program the game starts (a browser) has the player's.
bool InitVideoWithoutComposeTable() {
#if defined(__EMSCRIPTEN__)
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#else
    const char* before = std::getenv("XCOMPOSEFILE");
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (saved) setenv("XCOMPOSEFILE", saved->c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
    return ok;
#endif
}

// Whether an audio device could open: a driver asked for, a sound server, or a card.
bool SoundOutputLikely() {
#ifdef __EMSCRIPTEN__
    return true;   // the browser's Web Audio, held until the first tap
#endif
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return true;
    for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

// A remembered place counts only while its middle is on a display that is still there.
bool OnSomeDisplay(int x, int y, int width, int height) {
    SDL_Point middle{x + width / 2, y + height / 2};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
    }
    return false;
}

const char* GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}
}  // namespace

std::unique_ptr<SdlGameWindow> SdlGameWindow::Create(const WindowOptions& options, std::string& error) {
    // Touches arrive as finger events only, the mouse only as mouse events: never both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const char* kNoDisplay = "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    bool page = false;   // a browser page always has its canvas
#ifdef __EMSCRIPTEN__
    page = true;
#endif
    if (!page && !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = kNoDisplay;
        return nullptr;
    }
#ifdef __GLIBC__
    // A software renderer's worker threads would each grow a heap of their own that is
    // never given back: two shared heaps hold the memory of a long run flat.
    mallopt(M_ARENA_MAX, 2);
    // Large blocks (decoded images, text, the renderer's buffers) get pages of their own,
    // handed back when freed, instead of holes in the heap that keep it at its largest.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // A software renderer takes about a megabyte of small blocks for each frame's bins and
    // frees it after: with a lower threshold the heap's top was handed back and faulted in
    // again every frame (a fifth of a frame's time, in the kernel zeroing pages and stopping
    // the rasteriser threads to flush their page tables). The pages still go back every few
    // seconds below.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
    std::unique_ptr<SdlGameWindow> w(new SdlGameWindow());
    if (!InitVideoWithoutComposeTable()) {
        error = std::string("the display does not open: ") + SDL_GetError();
        return nullptr;
    }
    w->videoInit_ = true;
    // SDL falls back to its invisible offscreen driver when there is no display at all; a
    // player would see nothing, so that counts as no display unless it was asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = kNoDisplay;
        return nullptr;
    }
    if (!w->CreateContext(options, error)) return nullptr;
    w->SetIcon();
    w->RememberWindowedPlace();
    if (options.fullscreen) w->SetFullscreen(true);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    w->renderer_ = std::make_unique<GlRenderer>();
    if (!w->renderer_->Init(w->gles_, options.samples, error)) {
        error = "the graphics driver cannot run the game's shaders: " + error;
        return nullptr;
    }
    DeviceInfo::SetGraphicsMemoryMb(QueryGraphicsMemoryMb());
    w->UpdateScreenSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->window_, &ww, &wh);
    Log::Info("Window " + std::to_string(ww) + "x" + std::to_string(wh) + " (" + std::to_string(Screen::width) + "x" +
              std::to_string(Screen::height) + " pixels), " + w->description_);
    w->OpenAudio(options.mute);
    return w;
}

bool SdlGameWindow::CreateContext(const WindowOptions& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int width = std::max(options.width, 64), height = std::max(options.height, 64);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.x && options.y && OnSomeDisplay(*options.x, *options.y, width, height)) x = *options.x, y = *options.y;
    std::string why;
    // GL ES 3.0 first (the phone's API); desktop GL 3.3 core runs the same shaders.
    for (bool es : {true, false}) {
        if (es && options.desktopGl) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);   // the renderer draws into its own buffers
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
        if (!window_) {
            error = std::string("the window does not open: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = !epoxy_is_desktop_gl();
            int version = epoxy_gl_version();
            if (version >= 30) break;
            why += std::string(es ? "GL ES" : "GL") + " " + std::to_string(version / 10) + "." +
                   std::to_string(version % 10) + " is too old; ";
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        } else {
            why += std::string(es ? "GL ES 3.0: " : "GL 3.3 core: ") + SDL_GetError() + "; ";
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error = "no OpenGL ES 3.0 or OpenGL 3.3 context (" + (why.empty() ? why : why.substr(0, why.size() - 2)) + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    description_ = std::string(GlString(GL_VERSION)) + " (" + GlRenderer::RendererName() + ")";
    return true;
}

void SdlGameWindow::OpenAudio(bool mute) {
    if (mute) {
        Log::Info("Sound is off (--mute)");
        return;
    }
    std::string error;
    if (!SoundOutputLikely()) {
        // Probing ALSA with no card fills the terminal with library errors: skip it.
        Log::Warning("No audio device (no sound card or sound server found): the game runs muted");
        return;
    }
    audio_ = MixerAudioBackend::Open(error);
    if (!audio_) {
        Log::Warning("No audio device (" + error + "): the game runs muted");
        return;
    }
    AudioBackend::Install(audio_);
}

SdlGameWindow::~SdlGameWindow() {
    if (audio_) {
        if (AudioBackend::Current() == audio_.get()) AudioBackend::Install(nullptr);
        audio_.reset();
    }
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();   // GL objects go while their context is current
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlGameWindow::SetIcon() {
    constexpr int kSize = 64;
    std::vector<uint8_t> rgba = GameIcon::Draw(kSize);
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSize, kSize, 32, kSize * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlGameWindow::RememberWindowedPlace() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowPlace SdlGameWindow::Place() const {
    WindowPlace p = windowed_;
    p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
}

void SdlGameWindow::SetFullscreen(bool on) {
    RememberWindowedPlace();   // no-op while already full screen
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::WarnOnce("fullscreen", std::string("Full screen is not available: ") + SDL_GetError());
    UpdateScreenSize();
}

void SdlGameWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

void SdlGameWindow::ReleaseHeld() {
    // Focus went elsewhere mid-press: nothing may stay held down.
    if (mouseHeld_ || fingerActive_) Input::InjectPointer(PointerAction::Up, Input::mousePosition());
    mouseHeld_ = fingerActive_ = false;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (keysHeld_[k]) {
            Input::InjectKey(static_cast<Key>(k), false);
            keysHeld_[k] = false;
        }
}

void SdlGameWindow::HandleEvent(const SDL_Event& e) {
    glm::ivec2 windowSize(1), drawable(Screen::width, Screen::height);
    if (window_) SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
    auto mouse = [&](int x, int y) {
        return InputMapping::WindowToEngine({static_cast<float>(x), static_cast<float>(y)}, windowSize, drawable);
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeld();
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onPause) onPause(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED && onPause) onPause(false);
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                RememberWindowedPlace();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
            mouseHeld_ = true;
            Input::InjectPointer(PointerAction::Down, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            Input::InjectPointer(PointerAction::Up, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
            Input::InjectPointer(PointerAction::Move, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // One finger is the pointer; others are ignored until it lifts.
            if (fingerActive_ || mouseHeld_) break;
            fingerActive_ = true;
            finger_ = e.tfinger.fingerId;
            Input::InjectPointer(PointerAction::Down, InputMapping::TouchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
            break;
        case SDL_FINGERMOTION:
            if (fingerActive_ && e.tfinger.fingerId == finger_)
                Input::InjectPointer(PointerAction::Move, InputMapping::TouchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
            break;
        case SDL_FINGERUP:
            if (fingerActive_ && e.tfinger.fingerId == finger_) {
                fingerActive_ = false;
                Input::InjectPointer(PointerAction::Up, InputMapping::TouchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                // The window's own key, as in any desktop program; the game never sees it.
                if (e.type == SDL_KEYDOWN) SetFullscreen(!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN));
                break;
            }
            Key k = InputMapping::KeyFromSdl(e.key.keysym.sym);
            if (k == Key::None) break;
            bool down = e.type == SDL_KEYDOWN;
            keysHeld_[static_cast<int>(k)] = down;
            Input::InjectKey(k, down);
            break;
        }
        default: break;
    }
}

bool SdlGameWindow::PumpEvents() {
#ifdef __EMSCRIPTEN__
    // The canvas fills the page, in device pixels (SDL applies the pixel ratio).
    int pageW = 0, pageH = 0, ww = 0, wh = 0;
    double ratio = 1;
    WebPage::PageSize(pageW, pageH, ratio);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pageW > 0 && pageH > 0 && (pageW != ww || pageH != wh)) SDL_SetWindowSize(window_, pageW, pageH);
#endif
    UpdateScreenSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    UpdateScreenSize();
    return !quit_;
}

bool SdlGameWindow::minimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }

int SdlGameWindow::DisplayRate() const {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

std::string SdlGameWindow::LastFrameStats() const {
    const GlRenderer::Stats& s = renderer_->stats();
    int samples = renderer_->samples();
    return std::to_string(s.meshesDrawn) + " mesh draws (" + std::to_string(s.meshTriangles) + " triangles), " +
           std::to_string(s.spriteDrawCalls) + " sprite draws, " +
           (samples > 1 ? std::to_string(samples) + "x multisampling" : std::string("no multisampling")) + ", " +
           std::to_string(static_cast<int>(std::lround(s.redrawnShare * 100))) + "% of the scene drawn again";
}

void SdlGameWindow::SetOverlayText(std::string text) { renderer_->SetOverlayText(std::move(text)); }

void SdlGameWindow::Render() {
    if (minimized()) return;   // nobody sees it: no drawing, no swap
    SDL_GL_MakeCurrent(window_, context_);
    UpdateScreenSize();
    renderer_->RenderFrame(Screen::width, Screen::height, 0);
#ifndef __EMSCRIPTEN__   // in a browser it waits for the GPU every frame; WebGL logs its errors itself
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", err);
        Log::WarnOnce("gl-error", std::string("The renderer hit GL error ") + code);
    }
#endif
    SDL_GL_SwapWindow(window_);
    if (audio_) audio_->Collect();
#ifdef __GLIBC__
    // Compiling shaders and loading levels free much of what they took in the heap's middle,
    // which trimming its top never gives back: return those pages now and then.
    uint64_t now = SDL_GetTicks64();
    if (now - lastTrim_ >= 5000) {
        malloc_trim(0);
        lastTrim_ = now;
    }
#endif
}

bool SdlGameWindow::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_GL_MakeCurrent(window_, context_);
    return renderer_->ReadFrame(rgba, width, height);
}

bool SdlGameWindow::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        error = "nothing has been drawn yet";
        return false;
    }
    if (!PngWriter::WriteBottomUp(path, w, h, rgba, error)) return false;
    Log::Info("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " saved to " + path);
    return true;
}

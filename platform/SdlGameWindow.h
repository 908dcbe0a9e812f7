#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/GameWindow.h"

class GlRenderer;
class MixerAudioBackend;

// GameWindow on SDL2: a resizable high-DPI window with a GL ES 3.0 context (desktop GL 3.3
// core when ES is not offered), events mapped to engine input, sound through our own mixer.
class SdlGameWindow : public GameWindow {
public:
    static std::unique_ptr<SdlGameWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlGameWindow() override;

    bool PumpEvents() override;
    void Render() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
    std::string RendererDescription() const override { return description_; }
    bool audioOpen() const override { return audio_ != nullptr; }
    WindowPlace Place() const override;
    void SetFullscreen(bool on) override;
    bool minimized() const override;
    std::string LastFrameStats() const override;
    int DisplayRate() const override;
    void SetOverlayText(std::string text) override;

    void HandleEvent(const SDL_Event& e);
    SDL_Window* sdlWindow() const { return window_; }
    bool gles() const { return gles_; }
    GlRenderer& renderer() { return *renderer_; }

private:
    SdlGameWindow() = default;
    bool CreateContext(const WindowOptions& options, std::string& error);
    void OpenAudio(bool mute);
    void UpdateScreenSize();
    void ReleaseHeld();
    void RememberWindowedPlace();
    void SetIcon();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = true;
    bool videoInit_ = false;
    std::unique_ptr<GlRenderer> renderer_;
    std::shared_ptr<MixerAudioBackend> audio_;
    std::string description_;
    bool quit_ = false;
    WindowPlace windowed_;   // the last place while not full screen
    bool mouseHeld_ = false;
    bool fingerActive_ = false;
    SDL_FingerID finger_ = 0;
    bool keysHeld_[512] = {};
    uint64_t lastTrim_ = 0;   // when the heap's free pages were last given back (ms)
};

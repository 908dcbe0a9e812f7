#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class Canvas;
class Slider;
class Text;

// The settings panel: music, sound-effect and vibration switches stored as 1 or 0, and the
// privacy policy link. It survives scene loads; the last panel created is the registered one.
class Settings : public Component {
public:
    static inline Ref<Settings> instance;

    Ref<Canvas> canvas;            // enabled while the panel is open
    Ref<Slider> musicSlider;       // switches: 1 on, 0 off
    Ref<Slider> sfxSlider;
    Ref<Slider> vibrationSlider;
    std::string privacyLink = kDefaultPrivacyLink;
    Ref<Text> privacyNotice;       // optional: says in the panel what became of the link

    static constexpr const char* kDefaultPrivacyLink = "https://classact.example.org/privacy";

    // Opens a web address with the system's handler. The app installs it (the game cannot
    // reach the platform); while it is unset the link is only logged.
    static inline std::function<bool(const std::string& url)> openUrl;

    // The stored switches: "Music" (default off), "Sfx" and "Vibration" (default on).
    static bool isMusic();
    static void SetIsMusic(bool on);
    static bool isSfx();
    static void SetIsSfx(bool on);
    static bool isVibration();
    static void SetIsVibration(bool on);

    // Click, then show or hide the registered panel.
    static void OpenPanel();
    static void ClosePanel();

    // Bound to the switches' value-changed events.
    void OnMusicUpdate(float val);
    void OnSfxUpdate(float val);
    void OnVibrationUpdate(float val);
    void PrivacyPolicyButton();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "Settings"; }

private:
    bool PanelOpen() const;
};

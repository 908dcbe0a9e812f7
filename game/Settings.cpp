/*
 * Keeps the three switches in Prefs and reads them back on each query, so a change takes effect at
 * the next check without any cached copy. The slider handlers store the new value first and then
 * act on it, because the sound calls they make consult the same stored switches. The panel itself
 * is shown and hidden through its canvas.
 */
#include "game/Settings.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/SoundManager.h"

namespace {
// A stored value other than 1 reads as off; the default applies only while the key is unset.
bool Switch(const char* key, int defaultValue) { return Prefs::GetInt(key, defaultValue) == 1; }
void Store(const char* key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }
}  // namespace

bool Settings::isMusic() { return Switch("Music", 0); }
void Settings::SetIsMusic(bool on) { Store("Music", on); }
bool Settings::isSfx() { return Switch("Sfx", 1); }
void Settings::SetIsSfx(bool on) { Store("Sfx", on); }
bool Settings::isVibration() { return Switch("Vibration", 1); }
void Settings::SetIsVibration(bool on) { Store("Vibration", on); }

void Settings::Awake() {
    instance = Ref<Settings>(this);
    Object::DontDestroyOnLoad(gameObject());
}

void Settings::Start() {
    // The switches show the stored state without raising their handlers.
    if (Slider* s = musicSlider.get()) s->SetValueWithoutNotify(isMusic() ? 1.0f : 0.0f);
    // Sliders are brought in line with Prefs here because their own starting values know nothing
    // of what was stored earlier.
    if (Slider* s = sfxSlider.get()) s->SetValueWithoutNotify(isSfx() ? 1.0f : 0.0f);
    if (Slider* s = vibrationSlider.get()) s->SetValueWithoutNotify(isVibration() ? 1.0f : 0.0f);
}

bool Settings::PanelOpen() const {
    Canvas* c = canvas.get();
    return c && c->enabled();
}

void Settings::OpenPanel() {
    SoundManager::PlayButtonClick();
    // The click comes first and does not depend on a panel: with none registered, the tap is still
    // heard and nothing opens.
    if (Settings* s = instance.get())
        if (Canvas* c = s->canvas.get()) c->SetEnabled(true);
}

void Settings::ClosePanel() {
    SoundManager::PlayButtonClick();
    if (Settings* s = instance.get())
        if (Canvas* c = s->canvas.get()) c->SetEnabled(false);
}

void Settings::OnMusicUpdate(float val) {
    // Stored before the music call, since PlayMusic checks the switch itself and would stay silent
    // on the old value. Only exactly 1 counts as on.
    SetIsMusic(val == 1.0f);
    if (!isMusic()) SoundManager::StopMusic();
    else if (SoundManager* sm = SoundManager::instance.get()) SoundManager::PlayMusic(sm->musicAudioClip);
    SoundManager::PlayButtonClick();
}

void Settings::OnSfxUpdate(float val) {
    SetIsSfx(val == 1.0f);
    // The new value is already stored, so switching effects on clicks and switching them off is
    // silent. A change made while the canvas is disabled makes no click.
    if (PanelOpen()) SoundManager::PlayButtonClick();
}

void Settings::OnVibrationUpdate(float val) {
    SetIsVibration(val == 1.0f);
    if (PanelOpen()) SoundManager::PlayButtonClick();
}

void Settings::PrivacyPolicyButton() {
    SoundManager::PlayButtonClick();
    bool opened = false;
    // Without an installed opener the call is skipped and `opened` stays false, so the notice
    // below shows the address to read by hand.
    if (!openUrl) Log::Info("PrivacyPolicy " + privacyLink + " (no link opener installed)");
    else if (!(opened = openUrl(privacyLink))) Log::Warning("PrivacyPolicy: could not open " + privacyLink);
    // Without a browser the player would see nothing happen: the address is given here instead.
    if (Text* t = privacyNotice.get()) {
        t->text = opened ? "Opened in your browser:\n" + privacyLink
                         : "No browser could be opened. Read it at:\n" + privacyLink;
        t->gameObject()->SetActive(true);
    }
}

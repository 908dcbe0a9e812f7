/*
 * Creates the long-lived objects in code and wires their parts together. A builder makes a root
 * object, adds the component that runs it and, where it has parts to work on, hands it the canvas,
 * image, sliders or audio sources as Ref handles. The entry point checks a static instance pointer
 * before each builder, so repeated calls from different scenes add only what is absent. The fade
 * overlay and the settings panel start with their canvas disabled.
 */
#include "content/Survivors.h"

#include "content/GameSounds.h"
#include "content/Painter.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "game/AdsManager.h"
#include "game/Settings.h"
#include "game/SwitchLook.h"
#include "services/Services.h"
#include "game/SoundManager.h"
#include "game/Transition.h"


namespace {
const Color kInk = ColorHex(0x263238);

// Starts hidden twice over: the canvas is disabled and the image has zero alpha, so enabling the
// canvas alone does not flash black. The alpha has to be raised separately.
void BuildTransition() {
    Canvas* canvas = Ui::CreateCanvas("Transition", 1000);
    Object* root = canvas->gameObject();
    Image* black = Ui::CreateImage(root, "Black", RectLayout::Stretch(), Colors::Black);
    black->color.a = 0;
    canvas->SetEnabled(false);
    auto* t = root->AddComponent<Transition>();
    t->canvas = Ref<Canvas>(canvas);
    t->blackImg = Ref<Image>(black);
}

// Music and effects get separate sources, so the loop flag and the 0.6 volume apply to the music
// alone.
void BuildSoundManager() {
    Object* root = Object::Create("SoundManager");
    auto* music = Object::Create("Music", root)->AddComponent<AudioSource>();
    music->loop = true;
    music->volume = 0.6f;
    auto* sfx = Object::Create("Sfx", root)->AddComponent<AudioSource>();
    const GameSounds& s = GameSounds::Get();
    auto* sm = root->AddComponent<SoundManager>();
    sm->musicAudioSource = Ref<AudioSource>(music);
    sm->sfxAudioSource = Ref<AudioSource>(sfx);
    sm->menuMusic = s.music;
    sm->bellAudioClip = s.bell;
    sm->buttonclick = s.click;
}

// A phone-style switch: a pill track (green and "ON", or grey and "OFF") and a round knob.
Slider* SwitchRow(Object* card, const char* name, const char* label, float y) {
    // Rows hang from the card's top edge, so a more negative y is lower. The callers use steps of
    // 180 for rows 170 high, which leaves a gap of 10.
    RectTransform* row = Ui::CreateRect(card, name, RectLayout::At({0.5f, 1}, {0, y}, {820, 170}));
    UiKit::Label(row->gameObject(), "Label", RectLayout::At({0, 0.5f}, {0, 0}, {480, 150}, {0, 0.5f}), label, 68, kInk,
                 {.wrap = false})
        ->alignment = TextAnchor::MiddleLeft;
    Slider* s = Ui::CreateSwitch(row->gameObject(), "Switch", RectLayout::At({1, 0.5f}, {0, 0}, {290, 145}, {1, 0.5f}),
                                 false, ColorHex(0x90A4AE), Colors::Clear, Colors::White);
    Object* o = s->gameObject();
    auto* track = o->GetComponent<Image>();
    // The corner radius of 64 is half the tile's height of 128, which turns both ends into half
    // circles.
    track->sprite = Sprite(TextureCache::RoundedTile(256, 128, 64, Colors::White));
    // A function-level static, so the rows share one knob sprite, set up on the first call.
    static Sprite knob(TextureCache::Get("SwitchKnob", [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "SwitchKnob"), 128, [](Painter& p) {
            p.Circle({0.5f, 0.46f}, 0.42f, ColorHex(0x000000, 0.25f));   // a soft drop under the knob
            p.Circle({0.5f, 0.5f}, 0.4f, Colors::White);
        });
    }));
    if (Image* h = s->handleRect ? s->handleRect->gameObject()->GetComponent<Image>() : nullptr) h->sprite = knob;
    Text* on = UiKit::Label(o, "On", RectLayout::Stretch(26, 0, 150, 0), "ON", 50, Colors::White, {.wrap = false});
    Text* off = UiKit::Label(o, "Off", RectLayout::Stretch(140, 0, 22, 0), "OFF", 50, Colors::White, {.wrap = false});
    // The words lie over the track; as raycast targets they could take the touch meant for the
    // switch.
    on->raycastTarget = off->raycastTarget = false;
    auto* look = o->AddComponent<SwitchLook>();
    look->slider = Ref<Slider>(s);
    look->track = Ref<Image>(track);
    look->onText = Ref<Text>(on);
    look->offText = Ref<Text>(off);
    return s;
}

// Builds the panel closed. The listeners hold a Ref to Settings and look it up on each event, so
// one that fires after the component has gone does nothing.
void BuildSettings() {
    Canvas* canvas = Ui::CreateCanvas("Settings", 100);
    Object* root = canvas->gameObject();
    auto* settings = root->AddComponent<Settings>();
    settings->privacyLink = Services::Settings().links.privacyPolicy;   // from services.json
    Ui::CreateImage(root, "Dim", RectLayout::Stretch(), ColorHex(0x000000, 0.65f));
    Image* card = UiKit::RoundedPanel(root, "Card", RectLayout::Centered({0, 0}, {940, 1300}), ColorHex(0xFFF8E7));
    Object* c = card->gameObject();
    Ui::CreateText(c, "Title", RectLayout::At({0.5f, 1}, {0, -50}, {860, 130}), "SETTINGS", 96, kInk)->bold = true;

    Slider* music = SwitchRow(c, "Music", "Music", -200);
    Slider* sfx = SwitchRow(c, "Sound", "Sound", -380);
    Slider* vibration = SwitchRow(c, "Vibration", "Vibration", -560);
    Ref<Settings> self(settings);
    music->onValueChanged.AddListener(settings, [self](float v) {
        if (Settings* s = self.get()) s->OnMusicUpdate(v);
    });
    sfx->onValueChanged.AddListener(settings, [self](float v) {
        if (Settings* s = self.get()) s->OnSfxUpdate(v);
    });
    vibration->onValueChanged.AddListener(settings, [self](float v) {
        if (Settings* s = self.get()) s->OnVibrationUpdate(v);
    });

    Button* privacy = UiKit::BigButton(c, "PrivacyButton", RectLayout::At({0.5f, 0}, {0, 400}, {760, 150}),
                                       ColorHex(0x1E88E5), "PRIVACY POLICY", 60);
    Text* notice = UiKit::Label(c, "PrivacyNotice", RectLayout::At({0.5f, 0}, {0, 240}, {860, 140}), "", 42, kInk,
                                {.bold = false, .minScale = 0.6f});
    notice->gameObject()->SetActive(false);
    settings->privacyNotice = Ref<Text>(notice);
    privacy->onClick.AddListener(settings, [self] {
        if (Settings* s = self.get()) s->PrivacyPolicyButton();
    });
    Button* close = UiKit::BigButton(c, "CloseButton", RectLayout::At({0.5f, 0}, {0, 60}, {760, 150}),
                                     ColorHex(0x546E7A), "CLOSE", 68);
    Ref<Object> noticeRef(notice->gameObject());
    close->onClick.AddListener(settings, [noticeRef] {
        if (Object* n = noticeRef.get()) n->SetActive(false);   // the next opening starts clean
        Settings::ClosePanel();
    });

    settings->canvas = Ref<Canvas>(canvas);
    settings->musicSlider = Ref<Slider>(music);
    settings->sfxSlider = Ref<Slider>(sfx);
    settings->vibrationSlider = Ref<Slider>(vibration);
    canvas->SetEnabled(false);
}

void BuildAdsManager() { Object::Create("AdsManager")->AddComponent<AdsManager>(); }
}  // namespace

// Nothing here assigns the instance pointers, so each component has to register itself; until it
// does, another call would build a second copy. The four checks are independent, so a partly built
// set is completed.
void EnsureSurvivors() {
    if (!Transition::instance) BuildTransition();
    if (!SoundManager::instance) BuildSoundManager();
    if (!Settings::instance) BuildSettings();
    if (!AdsManager::instance) BuildAdsManager();
}

#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "flags/FbRemoteValues.h"
#include "game/Day.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/SoundManager.h"
#include "game/Transition.h"

// The pieces a menu screen needs around it when it is tested on its own, without the real
// game scene (GameFixture builds that one).

// Names the clips the engine starts, in order.
class RecordingBackend : public AudioBackend {
public:
    VoiceId PlayVoice(const std::shared_ptr<const AudioClip>& clip, float, bool, float) override {
        played.push_back(clip->name());
        return played.size();
    }
    void StopVoice(VoiceId) override {}
    void SetVoicePaused(VoiceId, bool) override {}
    void SetVoiceVolume(VoiceId, float) override {}
    int Count(const std::string& name) const { return static_cast<int>(std::count(played.begin(), played.end(), name)); }
    std::vector<std::string> played;
};

// Log lines holding `fragment`.
inline int CountLog(const std::string& fragment) {
    int n = 0;
    for (const std::string& l : Log::Lines()) n += l.find(fragment) != std::string::npos;
    return n;
}

// An empty in-memory store, default flags with no gap between ads, a quiet log and the
// recording backend installed.
inline std::shared_ptr<RecordingBackend> StartFreshInstall() {
    Prefs::OpenInMemory();
    FbRemoteValues::ResetDefaults();
    FbRemoteValues::interAdDelay = 0;
    Log::SetEcho(false);
    Log::ClearLines();
    auto backend = std::make_shared<RecordingBackend>();
    AudioBackend::Install(backend);
    return backend;
}

inline void EndFreshInstall() {
    AudioBackend::Install(nullptr);
    Prefs::Close();
}

// The fade overlay: its canvas starts disabled, the black image clear.
inline Transition* MakeFade() {
    Object* fade = Object::Create("Transition");
    auto* transition = fade->AddComponent<Transition>();
    Canvas* canvas = Ui::CreateCanvas("FadeCanvas", 1000, fade);
    transition->canvas = Ref<Canvas>(canvas);
    transition->blackImg = Ref<Image>(Ui::CreateImage(canvas->gameObject(), "Black", RectLayout::Stretch(), Colors::Clear));
    canvas->SetEnabled(false);
    return transition;
}

// The sound player with its effects source and no click clip.
inline SoundManager* MakeSoundPlayer() {
    Object* sound = Object::Create("SoundManager");
    auto* sm = sound->AddComponent<SoundManager>();
    sm->sfxAudioSource = Ref<AudioSource>(sound->AddComponent<AudioSource>());
    return sm;
}

// As MakeSoundPlayer, with a silent "Click" clip so button presses reach the backend.
inline SoundManager* MakeSoundPlayerWithSilentClick() {
    SoundManager* sm = MakeSoundPlayer();
    sm->buttonclick = SoundSynth::ToClip("Click", SoundSynth::Silence(0.05f));
    return sm;
}

// An analytics manager that is never activated, so it starts no services and only logs
// the events.
inline void MakeLoggingAnalytics() {
    Object* analytics = Object::Create("Analytics");
    analytics->SetActive(false);
    KeltoAnalysisManager::Instance = Ref<KeltoAnalysisManager>(analytics->AddComponent<KeltoAnalysisManager>());
}

inline GameManager* MakeDriver() { return Object::Create("GameManager")->AddComponent<GameManager>(); }

// The main camera, with the rig that follows the virtual cameras.
inline Camera* MakeMainCamera() {
    Object* camObj = Object::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    camObj->AddComponent<CameraBrain>();
    return cam;
}

// A bare level: none of a real level's authored wiring, which the driver's debug check
// would otherwise stop on.
struct BareTestLevel : Level {
    std::vector<RequiredRef> RequiredReferences() const override { return {}; }
};

// A level slot whose template is a bare Level of `type`.
inline LevelData Slot(LevelType type) {
    return {false, {type, {"TestLevel", [type](Object& r) { r.AddComponent<BareTestLevel>()->type = type; }}}, nullptr};
}

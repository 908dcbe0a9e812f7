#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

class AudioSource;

// The game's music and one-shot effects through two players, honouring the stored music
// and sound switches. One instance survives scene loads; a later one destroys itself.
// Every static call is a no-op while no player is registered.
class SoundManager : public Component {
public:
    static inline Ref<SoundManager> instance;

    Ref<AudioSource> musicAudioSource;   // loops the music
    Ref<AudioSource> sfxAudioSource;     // overlapping one-shots
    AudioClipPtr menuMusic;
    AudioClipPtr musicAudioClip;         // the music selected; menuMusic once the player starts
    AudioClipPtr bellAudioClip;
    AudioClipPtr buttonclick;

    // When music is on: loop `clip` from its beginning.
    static void PlayMusic(const AudioClipPtr& clip);
    static void StopMusic();
    // When sound effects are on: play `clip` once; calls overlap.
    static void PlaySfx(const AudioClipPtr& clip);
    static void PlayButtonClick();
    static void PlayBell();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "SoundManager"; }
};

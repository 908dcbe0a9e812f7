#pragma once
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

// An audio player on an object. What is playing is tracked in game logic against
// unscaled time, so a run without sound output (headless, or no backend) answers
// isPlaying exactly as a run with it: a clip that does not loop stops counting as
// playing once its length has passed. PlayOneShot voices overlap each other and the
// main clip. Disabling the component stops everything.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;          // 0..1, also scales one-shots
    bool mute = false;         // silent, but still counts as playing
    bool playOnAwake = false;  // plays `clip` whenever the component is enabled

    void Play();               // `clip` from its start; restarts it when already playing
    void Pause();              // every voice keeps its place
    void UnPause();
    void Stop();               // the clip and every one-shot
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    bool isPlaying() const;    // any voice sounding and not paused
    bool isPaused() const;     // the main clip is paused
    float time() const;        // seconds into `clip` as played by Play (0 when stopped)
    int voiceCount() const;    // voices still sounding or paused, one-shots included
    int oneShotCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Voice {
        AudioClipPtr clip;
        float volumeScale = 1;
        bool loop = false;
        double startedAt = 0;     // unscaled time the voice would have started unpaused
        double pausedAt = 0;
        bool paused = false;
        AudioBackend::VoiceId id = 0;
        uint64_t generation = 0;
    };
    double Elapsed(const Voice& v) const;
    bool Ended(const Voice& v) const;
    float EffectiveVolume(const Voice& v) const;
    void Start(Voice& v);
    void Silence(Voice& v);
    void Prune();

    std::optional<Voice> main_;
    std::vector<Voice> shots_;
    float pushedVolume_ = -1;
    bool pushedMute_ = false;
};

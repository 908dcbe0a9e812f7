#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

// Where sound actually comes out. The platform installs one (an SDL audio device); without one
// every audio call still keeps its logical state (what is playing, for how long) and is
// silent. The engine decides when a voice ends: a backend plays a non-looping voice to
// its end by itself, and StopVoice on a voice that has already ended must be harmless.
class AudioBackend {
public:
    using VoiceId = uint64_t;   // 0 is never a valid voice
    virtual ~AudioBackend() = default;

    // Starts `clip` at `offsetSeconds` into it; returns 0 when it cannot play.
    virtual VoiceId PlayVoice(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                              float offsetSeconds) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;   // 0..1
    virtual void SetMasterVolume(float volume) { (void)volume; }

    // The installed backend, or null. Installing another one (or none) silences the
    // voices of the previous one; sources notice through generation().
    static void Install(std::shared_ptr<AudioBackend> backend);
    static AudioBackend* Current();
    static uint64_t generation();
};

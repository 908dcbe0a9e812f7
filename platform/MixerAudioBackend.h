#pragma once
#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "platform/PcmMixer.h"

// Sound output through an SDL audio device fed by our own mixer (PcmMixer): the game makes
// every sound itself, so no decoder library is needed. Clips at the device rate with one or
// two channels play straight from their samples; any other is converted once and kept
// while the clip lives. All calls come from the main thread; the device's callback mixes.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null with `error` when there is none.
    static std::shared_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    VoiceId PlayVoice(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                      float offsetSeconds) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

    // Frees the samples of ended voices and the converted sound of clips that are gone.
    void Collect();
    // Bytes of a clip's converted copy (test and benchmark aid); 0 when it plays from its own samples.
    size_t ConvertedBytes(uint64_t clipId) const;
    bool IsVoiceActive(VoiceId voice) const;
    int VoiceChannel(VoiceId voice) const;   // -1 when the voice has ended

    static constexpr int ChannelCount = 32;
    static constexpr int MusicChannel = PcmMixer::MusicChannel;
    static constexpr int Frequency = 44100;
    static constexpr int OutChannels = 2;

private:
    MixerAudioBackend() = default;
    static void Callback(void* self, Uint8* stream, int len);
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const std::vector<float>> samples;
        int channels = 0;
    };
    // The clip's samples as the mixer plays them; false when it has none that can play.
    bool PcmOf(const std::shared_ptr<const AudioClip>& clip, PcmMixer::Pcm& out);

    SDL_AudioDeviceID device_ = 0;
    PcmMixer mixer_{OutChannels, ChannelCount};
    std::unordered_map<uint64_t, Converted> converted_;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

// Sound output through SDL_mixer. Clips are converted once (float PCM to the device format)
// and kept while the clip lives; one-shots take any free channel (the oldest is cut when
// all are busy) and looping voices prefer the reserved channel 0, so music never steals
// or is stolen by effects. All calls come from the main thread.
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

    // Frees the converted sound of clips that are gone and the finished partial voices.
    void Collect();
    // Converted bytes of a clip in the device format (test and benchmark aid); 0 when not cached.
    size_t ConvertedBytes(uint64_t clipId) const;
    bool IsVoiceActive(VoiceId voice) const;

    static constexpr int ChannelCount = 32;
    static constexpr int MusicChannel = 0;

private:
    MixerAudioBackend() = default;
    struct Sound {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId voice = 0;
        uint64_t clipId = 0;
        Mix_Chunk* partial = nullptr;    // a voice started part-way in
        std::vector<uint8_t> partialData;
    };
    Sound* Convert(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(VoiceId voice) const;   // -1 when the voice has ended or was replaced
    void FreePartial(Channel& c);

    int frequency_ = 44100, outChannels_ = 2;
    uint16_t format_ = 0;
    int frameBytes_ = 4;
    std::unordered_map<uint64_t, Sound> sounds_;
    std::vector<Channel> channels_;
    std::unordered_map<VoiceId, int> voices_;
    VoiceId next_ = 1;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Voices of float PCM summed into interleaved float frames at the output rate, clipped to
// [-1, 1]. A fixed set of channels: looping voices prefer the reserved channel 0, so
// music never steals or is stolen by effects; a one-shot takes the lowest free effect
// channel, and when all are busy the effect started longest ago gives way.
//
// Not thread-safe: the owner locks around every call. Mix never frees memory: a voice that
// reaches its end is only marked, and its samples go at the next ReleaseEnded.
class PcmMixer {
public:
    using VoiceId = uint64_t;   // 0 is never a voice

    // Samples at the output rate, interleaved, with 1 channel or as many as the output;
    // `owner` keeps them alive while a voice plays them.
    struct Pcm {
        std::shared_ptr<const void> owner;
        const float* samples = nullptr;
        size_t frames = 0;
        int channels = 1;
    };

    explicit PcmMixer(int outChannels = 2, int channelCount = 32);

    // Starts `pcm` at `startFrame` (already within the clip); 0 when it has nothing to play.
    VoiceId Play(Pcm pcm, float volume, bool loop, size_t startFrame = 0);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);   // 0..1
    void SetMasterVolume(float volume);            // 0..1
    // Playing or paused; false once it has ended, was stopped or was replaced.
    bool IsActive(VoiceId voice) const;
    // The channel a voice plays on, or -1.
    int ChannelOf(VoiceId voice) const;

    // Writes `frames` output frames (frames × outChannels floats).
    void Mix(float* out, size_t frames);
    // Lets go of the samples of voices that have ended.
    void ReleaseEnded();

    int outChannels() const { return outChannels_; }
    int channelCount() const { return static_cast<int>(channels_.size()); }
    static constexpr int MusicChannel = 0;

private:
    struct Channel {
        VoiceId voice = 0;   // 0: free
        Pcm pcm;
        size_t position = 0;
        float volume = 1;
        bool loop = false, paused = false, ended = false;
        bool busy() const { return voice != 0 && !ended; }
    };
    Channel* Find(VoiceId voice);
    const Channel* Find(VoiceId voice) const;

    int outChannels_;
    std::vector<Channel> channels_;
    float master_ = 1;
    VoiceId next_ = 1;
};

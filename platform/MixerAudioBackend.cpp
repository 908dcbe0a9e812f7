/*
 * Plays clips by handing their samples to a mixer that SDL's audio callback drains. PlayVoice gets
 * playable samples from PcmOf, which converts and caches a clip when its rate or channel count
 * does not suit the device, then starts a voice. The mixer is shared with the callback's thread,
 * so calls from the main thread take the device lock around it. The cache of converted clips is
 * touched by the main thread alone and needs no lock.
 */
#include "platform/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace {
// Holds the device's lock for a scope: the callback never mixes a half-made change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID d_;
};
}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    // A failure here returns before the object exists, so its destructor does not quit a subsystem
    // that never started.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    SDL_AudioSpec want{};
    want.freq = Frequency;
    want.format = AUDIO_F32SYS;
    want.channels = OutChannels;
    // At 44100 Hz, 1024 frames are about 23 ms of sound per callback.
    want.samples = 1024;
    want.callback = &MixerAudioBackend::Callback;
    // SDL keeps this bare pointer, so the object must outlive the open device; the destructor
    // closes it first.
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->device_ == 0) {
        error = SDL_GetError();
        return nullptr;   // its destructor quits the audio subsystem
    }
    // SDL opens devices paused, so the callback starts running only from here.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

// The device closes in the body because `mixer_`, which the callback uses, is destroyed after it.
MixerAudioBackend::~MixerAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);   // the callback has stopped once this returns
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::Callback(void* self, Uint8* stream, int len) {
    auto* b = static_cast<MixerAudioBackend*>(self);
    // `len` is in bytes: 8192 bytes are 1024 stereo float frames.
    size_t frames = static_cast<size_t>(len) / (sizeof(float) * OutChannels);
    b->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

bool MixerAudioBackend::PcmOf(const std::shared_ptr<const AudioClip>& clip, PcmMixer::Pcm& out) {
    const int channels = clip->channels(), rate = clip->frequency();
    if (channels < 1 || channels > 8 || rate <= 0 || clip->frames() == 0) {
        Log::WarnOnce("audio-clip:" + clip->name(), "Audio clip \"" + clip->name() + "\" has no playable samples");
        return false;
    }
    if (rate == Frequency && (channels == 1 || channels == OutChannels)) {
        // The clip goes along with the bare pointer into its samples, so their owner travels with
        // them.
        out = {clip, clip->samples().data(), clip->frames(), channels};
        return true;
    }
    auto it = converted_.find(clip->id());
    if (it == converted_.end()) {
        // Mono stays mono and only its rate changes; more than two channels are reduced to two.
        const int outCh = std::min(channels, OutChannels);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                              static_cast<Uint8>(outCh), Frequency) < 0) {
            Log::WarnOnce("audio-clip:" + clip->name(), "Audio clip \"" + clip->name() + "\" cannot be converted: " + SDL_GetError());
            return false;
        }
        size_t inBytes = clip->frames() * static_cast<size_t>(channels) * sizeof(float);
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // `len_mult` times the input.
        std::vector<uint8_t> buf(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(buf.data(), clip->samples().data(), inBytes);
        size_t outBytes = inBytes;
        if (cvt.needed) {
            cvt.buf = buf.data();
            cvt.len = static_cast<int>(inBytes);
            // Nothing is cached on failure, so the next play of this clip tries again.
            if (SDL_ConvertAudio(&cvt) != 0) return false;
            outBytes = static_cast<size_t>(cvt.len_cvt);
        }
        size_t frames = outBytes / (sizeof(float) * static_cast<size_t>(outCh));
        if (frames == 0) return false;
        // Copies just the converted length, letting the larger working buffer go.
        auto samples = std::make_shared<std::vector<float>>(frames * static_cast<size_t>(outCh));
        std::memcpy(samples->data(), buf.data(), samples->size() * sizeof(float));
        it = converted_.emplace(clip->id(), Converted{clip, std::move(samples), outCh}).first;
    }
    const auto& c = it->second;
    out = {c.samples, c.samples->data(), c.samples->size() / static_cast<size_t>(c.channels), c.channels};
    return true;
}

AudioBackend::VoiceId MixerAudioBackend::PlayVoice(const std::shared_ptr<const AudioClip>& clip, float volume,
                                                   bool loop, float offsetSeconds) {
    if (!clip) return 0;
    Collect();
    PcmMixer::Pcm pcm;
    if (!PcmOf(clip, pcm)) return 0;
    size_t start = 0;
    // A negative or non-finite offset starts at the beginning. A looping clip of 44100 frames
    // asked to start at 2.5 s gets 110250 % 44100 = frame 22050.
    if (std::isfinite(offsetSeconds) && offsetSeconds > 0) {
        start = static_cast<size_t>(offsetSeconds * static_cast<float>(Frequency));
        if (start >= pcm.frames) {
            if (!loop) return 0;   // already over
            start %= pcm.frames;
        }
    }
    // Taken only now, so that a slow conversion does not hold up the callback.
    DeviceLock lock(device_);
    return mixer_.Play(std::move(pcm), volume, loop, start);
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
    DeviceLock lock(device_);
    mixer_.Stop(voice);
}

void MixerAudioBackend::SetVoicePaused(VoiceId voice, bool paused) {
    DeviceLock lock(device_);
    mixer_.SetPaused(voice, paused);
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    DeviceLock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    DeviceLock lock(device_);
    mixer_.SetMasterVolume(volume);
}

// Locks even to read, since the callback may be advancing the voices at the same time.
bool MixerAudioBackend::IsVoiceActive(VoiceId voice) const {
    DeviceLock lock(device_);
    return mixer_.IsActive(voice);
}

int MixerAudioBackend::VoiceChannel(VoiceId voice) const {
    DeviceLock lock(device_);
    return mixer_.ChannelOf(voice);
}

void MixerAudioBackend::Collect() {
    {
        // The inner scope ends the lock before the cache is walked, which the callback does not
        // use.
        DeviceLock lock(device_);
        mixer_.ReleaseEnded();
    }
    // A voice still playing a converted sound holds its own share of it.
    for (auto it = converted_.begin(); it != converted_.end();)
        it = it->second.clip.expired() ? converted_.erase(it) : std::next(it);
}

// Also 0 for a clip that has not been converted yet or whose copy Collect has dropped.
size_t MixerAudioBackend::ConvertedBytes(uint64_t clipId) const {
    auto it = converted_.find(clipId);
    return it == converted_.end() ? 0 : it->second.samples->size() * sizeof(float);
}

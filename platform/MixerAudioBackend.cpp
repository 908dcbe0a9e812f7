#include "platform/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    int channels = 2;
    Mix_QuerySpec(&b->frequency_, &b->format_, &channels);
    b->outChannels_ = channels;
    b->frameBytes_ = (SDL_AUDIO_BITSIZE(b->format_) / 8) * channels;
    Mix_AllocateChannels(ChannelCount);
    Mix_ReserveChannels(1);   // MusicChannel: only looping voices go there
    b->channels_.resize(ChannelCount);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& c : channels_) FreePartial(c);
    for (auto& [id, s] : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Sound* MixerAudioBackend::Convert(const std::shared_ptr<const AudioClip>& clip) {
    auto it = sounds_.find(clip->id());
    if (it != sounds_.end()) return &it->second;
    if (clip->channels() < 1 || clip->channels() > 8 || clip->frequency() <= 0 || clip->frames() == 0) {
        Log::WarnOnce("audio-clip:" + clip->name(), "Audio clip \"" + clip->name() + "\" has no playable samples");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    int rc = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), format_,
                               static_cast<Uint8>(outChannels_), frequency_);
    if (rc < 0) {
        Log::WarnOnce("audio-clip:" + clip->name(), "Audio clip \"" + clip->name() + "\" cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    size_t inBytes = clip->frames() * static_cast<size_t>(clip->channels()) * sizeof(float);
    Sound s;
    s.clip = clip;
    s.data.resize(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(s.data.data(), clip->samples().data(), inBytes);
    size_t outBytes = inBytes;
    if (rc == 1) {
        cvt.buf = s.data.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    outBytes -= outBytes % static_cast<size_t>(frameBytes_);
    s.data.resize(outBytes);
    if (outBytes == 0) return nullptr;
    s.chunk = Mix_QuickLoad_RAW(s.data.data(), static_cast<Uint32>(outBytes));
    if (!s.chunk) return nullptr;
    return &sounds_.emplace(clip->id(), std::move(s)).first->second;
}

AudioBackend::VoiceId MixerAudioBackend::PlayVoice(const std::shared_ptr<const AudioClip>& clip, float volume,
                                                   bool loop, float offsetSeconds) {
    if (!clip) return 0;
    Collect();
    Sound* sound = Convert(clip);
    if (!sound) return 0;

    Mix_Chunk* chunk = sound->chunk;
    std::vector<uint8_t> partialData;
    size_t offsetBytes = 0;
    if (std::isfinite(offsetSeconds) && offsetSeconds > 0) {
        offsetBytes = static_cast<size_t>(offsetSeconds * static_cast<float>(frequency_)) * static_cast<size_t>(frameBytes_);
        if (offsetBytes >= sound->data.size()) {
            if (!loop) return 0;   // already over
            offsetBytes %= sound->data.size();
        }
    }
    Mix_Chunk* partial = nullptr;
    if (offsetBytes > 0) {
        // A loop resumed part-way repeats the clip turned around at that point, which
        // sounds exactly like the clip looping on from there.
        const auto& d = sound->data;
        if (loop) {
            partialData.reserve(d.size());
            partialData.insert(partialData.end(), d.begin() + static_cast<long>(offsetBytes), d.end());
            partialData.insert(partialData.end(), d.begin(), d.begin() + static_cast<long>(offsetBytes));
        } else {
            partialData.assign(d.begin() + static_cast<long>(offsetBytes), d.end());
        }
        partial = Mix_QuickLoad_RAW(partialData.data(), static_cast<Uint32>(partialData.size()));
        if (!partial) return 0;
        chunk = partial;
    }

    int want = loop && !Mix_Playing(MusicChannel) ? MusicChannel : -1;
    int ch = Mix_PlayChannel(want, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every effect channel is busy: the one started longest ago gives way (voice ids
        // grow with each start; SDL_mixer's own pick ties on equal start ticks).
        int oldest = -1;
        for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
            if (i == MusicChannel || !channels_[static_cast<size_t>(i)].voice) continue;
            if (oldest < 0 || channels_[static_cast<size_t>(i)].voice < channels_[static_cast<size_t>(oldest)].voice)
                oldest = i;
        }
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            ch = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (ch < 0 || ch >= static_cast<int>(channels_.size())) {
        if (partial) Mix_FreeChunk(partial);
        return 0;
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    FreePartial(c);
    c.voice = next_++;
    c.clipId = clip->id();
    c.partial = partial;
    c.partialData = std::move(partialData);
    Mix_Volume(ch, MixVolume(volume));
    voices_[c.voice] = ch;
    return c.voice;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    int ch = it->second;
    if (channels_[static_cast<size_t>(ch)].voice != voice || !Mix_Playing(ch)) return -1;
    return ch;
}

bool MixerAudioBackend::IsVoiceActive(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void MixerAudioBackend::StopVoice(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
    voices_.erase(voice);
}

void MixerAudioBackend::SetVoicePaused(VoiceId voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudioBackend::SetMasterVolume(float volume) { Mix_MasterVolume(MixVolume(volume)); }

void MixerAudioBackend::FreePartial(Channel& c) {
    if (c.partial) Mix_FreeChunk(c.partial);
    c.partial = nullptr;
    c.partialData.clear();
    c.partialData.shrink_to_fit();
}

void MixerAudioBackend::Collect() {
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        Channel& c = channels_[ch];
        if (c.voice && !Mix_Playing(static_cast<int>(ch))) {
            voices_.erase(c.voice);
            FreePartial(c);
            c.voice = 0;
            c.clipId = 0;
        }
    }
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        bool inUse = false;
        for (const Channel& c : channels_) inUse = inUse || (c.voice && c.clipId == it->first);
        if (it->second.clip.expired() && !inUse) {
            Mix_FreeChunk(it->second.chunk);
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t MixerAudioBackend::ConvertedBytes(uint64_t clipId) const {
    auto it = sounds_.find(clipId);
    return it == sounds_.end() ? 0 : it->second.data.size();
}

/*
 * Play puts a clip into a channel slot and returns an id; the control calls look that id up again
 * through Find, so the id of an ended or replaced voice matches nothing. Mix adds the unpaused
 * voices into the caller's buffer and moves their positions on. Stop and Mix only mark a voice as
 * ended: its clip stays held until ReleaseEnded resets the slot or Play reuses it.
 */
#include "platform/PcmMixer.h"

#include <algorithm>
#include <cmath>

namespace {
// std::clamp would let NaN through and spoil the sum, so NaN and both infinities become silence.
float UnitVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// At least two channels, so Play always finds an effect channel to take over.
PcmMixer::PcmMixer(int outChannels, int channelCount)
    : outChannels_(std::max(1, outChannels)), channels_(static_cast<size_t>(std::max(2, channelCount))) {}

PcmMixer::VoiceId PcmMixer::Play(Pcm pcm, float volume, bool loop, size_t startFrame) {
    if (!pcm.samples || pcm.frames == 0 || startFrame >= pcm.frames) return 0;
    if (pcm.channels != 1 && pcm.channels != outChannels_) return 0;
    Channel* target = nullptr;
    // A second loop started while this channel is busy lands among the effects and can be replaced
    // like them.
    if (loop && !channels_[MusicChannel].busy()) target = &channels_[MusicChannel];
    for (size_t i = 1; !target && i < channels_.size(); ++i)
        if (!channels_[i].busy()) target = &channels_[i];
    if (!target) {
        // Voice ids grow with each start: the smallest is the effect started longest ago.
        for (size_t i = 1; i < channels_.size(); ++i)
            if (!target || channels_[i].voice < target->voice) target = &channels_[i];
    }
    Channel& c = *target;
    // Resetting the slot drops the previous clip's owner, so Play may free memory.
    c = Channel{};
    c.voice = next_++;
    c.pcm = std::move(pcm);
    c.position = startFrame;
    c.volume = UnitVolume(volume);
    c.loop = loop;
    return c.voice;
}

PcmMixer::Channel* PcmMixer::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Channel& c : channels_)
        if (c.voice == voice && !c.ended) return &c;
    return nullptr;
}

const PcmMixer::Channel* PcmMixer::Find(VoiceId voice) const { return const_cast<PcmMixer*>(this)->Find(voice); }

void PcmMixer::Stop(VoiceId voice) {
    if (Channel* c = Find(voice)) c->ended = true;
}

void PcmMixer::SetPaused(VoiceId voice, bool paused) {
    if (Channel* c = Find(voice)) c->paused = paused;
}

void PcmMixer::SetVolume(VoiceId voice, float volume) {
    if (Channel* c = Find(voice)) c->volume = UnitVolume(volume);
}

void PcmMixer::SetMasterVolume(float volume) { master_ = UnitVolume(volume); }

bool PcmMixer::IsActive(VoiceId voice) const { return Find(voice) != nullptr; }

int PcmMixer::ChannelOf(VoiceId voice) const {
    const Channel* c = Find(voice);
    return c ? static_cast<int>(c - channels_.data()) : -1;
}

void PcmMixer::Mix(float* out, size_t frames) {
    const size_t oc = static_cast<size_t>(outChannels_);
    std::fill(out, out + frames * oc, 0.0f);
    for (Channel& c : channels_) {
        if (!c.busy() || c.paused) continue;
        const float gain = c.volume * master_;
        const size_t sc = static_cast<size_t>(c.pcm.channels);
        for (size_t f = 0; f < frames; ++f) {
            // Wrapping comes before the read: a looping 3-frame clip started at frame 2 plays 2,
            // 0, 1, 2.
            if (c.position >= c.pcm.frames) {
                if (!c.loop) {
                    c.ended = true;
                    break;
                }
                c.position = 0;
            }
            const float* s = c.pcm.samples + c.position * sc;
            float* o = out + f * oc;
            for (size_t ch = 0; ch < oc; ++ch) o[ch] += s[sc == 1 ? 0 : ch] * gain;
            ++c.position;
        }
        // A clip that ends exactly with the buffer is marked now, not one Mix later.
        if (!c.loop && c.position >= c.pcm.frames) c.ended = true;
    }
    // Clipping waits for the full sum: 0.8 + 0.7 - 0.6 gives 0.9, where clipping midway would give
    // 0.4.
    for (size_t i = 0; i < frames * oc; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void PcmMixer::ReleaseEnded() {
    for (Channel& c : channels_)
        if (c.voice && c.ended) c = Channel{};
}

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(1, frequency)), id_(gNextClipId++) {
    samples_.resize(samples_.size() - samples_.size() % channels_);   // whole frames only
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

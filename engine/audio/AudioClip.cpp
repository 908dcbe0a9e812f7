/*
 * Stores PCM samples, either given at once or produced by a maker on first need. Make runs the
 * maker and takes over its result, while Measure may run it just to learn the length. Both are
 * const and change mutable fields, so plain getters can trigger them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioBackend.h"

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(1, frequency)), id_(gNextClipId++) {
    // Five stereo samples become four, or two frames.
    samples_.resize(samples_.size() - samples_.size() % channels_);   // whole frames only
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, Maker make, size_t knownFrames, int knownFrequency) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{});
    clip->make_ = std::move(make);
    clip->knownFrames_ = knownFrames;
    clip->knownFrequency_ = std::max(1, knownFrequency);
    return clip;
}

void AudioClip::Make() const {
    Maker make = std::move(make_);
    // Cleared before the call, so made() turns true and a maker that returns null is not run
    // again.
    make_ = nullptr;
    std::shared_ptr<AudioClip> made = make ? make() : nullptr;
    if (!made) return;
    const AudioClip& m = made->Made();
    channels_ = m.channels_;
    frequency_ = m.frequency_;
    // The samples are moved only when nobody else holds the clip; a maker may return a shared one,
    // which must stay intact.
    samples_ = made.use_count() == 1 ? std::move(made->samples_) : m.samples_;
}

void AudioClip::Measure() const {
    if (AudioBackend::Current()) {
        Make();   // it will be heard: keep what was made
        return;
    }
    // Make clears make_, so a copy is needed to produce the samples again later.
    Maker keep = make_;
    Make();
    if (samples_.empty()) return;   // a maker that fails leaves an empty clip for good
    knownFrames_ = samples_.size() / static_cast<size_t>(channels_);
    knownFrequency_ = frequency_;
    // Swapping with an empty vector releases the memory, which clear() would keep reserved.
    std::vector<float>().swap(samples_);
    make_ = std::move(keep);
}

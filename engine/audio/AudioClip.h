#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A sound in memory: float PCM in [-1, 1], interleaved when stereo.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int frequency = 44100);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int frequency = 44100);
    // A clip made by `make` the first time its samples, channels or rate are read, so a
    // sound that is never heard is never synthesised. `knownFrames` and `knownFrequency`,
    // when given, answer frames() and length() without making it (a muted loop only needs
    // its length); they must match what `make` returns. Without them, and with no sound
    // output installed, the clip is made once to learn its length and its samples let go
    // (made again if a device ever asks for them).
    using Maker = std::function<std::shared_ptr<AudioClip>()>;
    static std::shared_ptr<AudioClip> Deferred(std::string name, Maker make, size_t knownFrames = 0,
                                               int knownFrequency = 44100);

    const std::string& name() const { return name_; }
    int channels() const { return Made().channels_; }
    int frequency() const { return knownFrames_ ? knownFrequency_ : Made().frequency_; }   // frames per second
    size_t frames() const {
        if (!knownFrames_ && make_) Measure();
        return knownFrames_ ? knownFrames_ : samples_.size() / channels_;
    }
    float length() const {   // seconds
        size_t n = frames();   // first: it may learn the rate too, without keeping the samples
        return static_cast<float>(n) / frequency();
    }
    const std::vector<float>& samples() const { return Made().samples_; }
    bool made() const { return !make_; }
    // Unique for the process, so a backend can cache converted data per clip.
    uint64_t id() const { return id_; }

private:
    const AudioClip& Made() const {
        if (make_) Make();
        return *this;
    }
    void Make() const;
    void Measure() const;

    std::string name_;
    mutable std::vector<float> samples_;
    mutable int channels_;
    mutable int frequency_;
    uint64_t id_;
    mutable Maker make_;
    mutable size_t knownFrames_ = 0;
    mutable int knownFrequency_ = 44100;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

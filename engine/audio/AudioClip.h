#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound in memory: float PCM in [-1, 1], interleaved when stereo.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int frequency = 44100);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int frequency = 44100);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }     // sample frames per second
    size_t frames() const { return samples_.size() / channels_; }
    float length() const { return static_cast<float>(frames()) / frequency_; }   // seconds
    const std::vector<float>& samples() const { return samples_; }
    // Unique for the process, so a backend can cache converted data per clip.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int frequency_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

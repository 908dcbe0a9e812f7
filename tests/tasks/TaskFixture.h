#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "flags/FbRemoteValues.h"
#include "game/GameFixture.h"

// Remembers every clip started and which voices still sound.
class RecordingAudio : public AudioBackend {
public:
    VoiceId PlayVoice(const std::shared_ptr<const AudioClip>& clip, float, bool, float) override {
        played.push_back(clip ? clip->name() : "");
        live[++next] = clip ? clip->name() : "";
        return next;
    }
    void StopVoice(VoiceId v) override { live.erase(v); }
    void SetVoicePaused(VoiceId, bool) override {}
    void SetVoiceVolume(VoiceId, float) override {}

    int Played(const std::string& name) const {
        int n = 0;
        for (auto& p : played) n += p == name;
        return n;
    }
    bool Sounding(const std::string& name) const {
        for (auto& [id, n] : live)
            if (n == name) return true;
        return false;
    }

    std::vector<std::string> played;
    std::map<VoiceId, std::string> live;
    VoiceId next = 0;
};

// The game fixture as a task's tests use it: no pointer left over from another test, no
// timed ad break, the random picks fixed by `seed` when given, and the clips recorded
// when `recordAudio`.
class TaskFixture : public GameFixture {
protected:
    explicit TaskFixture(std::optional<uint64_t> seed = std::nullopt, bool recordAudio = false)
        : seed_(seed), recordAudio_(recordAudio) {}

    void SetUp() override {
        GameFixture::SetUp();
        Input::Reset();
        if (seed_) Random::InitState(*seed_);
        FbRemoteValues::interAdDelay = 0;
        if (recordAudio_) {
            audio = std::make_shared<RecordingAudio>();
            AudioBackend::Install(audio);
        }
    }
    void TearDown() override {
        Input::Reset();
        GameFixture::TearDown();
        if (recordAudio_) AudioBackend::Install(nullptr);
    }

    // One day: a slot of the named task (offering `classes` classes, pay 10 to 20), then a
    // practice level of `next` to move on to.
    static Day TaskDay(const std::string& levelName, int classes = 0, const std::string& next = "PracticeBellLevel") {
        Day d = MakeDay(1, classes, levelName);
        d.levelsData.push_back(MakeDay(1, 0, next).levelsData[0]);
        return d;
    }

    // Steps a frame at a time until `done` holds (true) or `seconds` pass (false).
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    std::shared_ptr<RecordingAudio> audio;

private:
    std::optional<uint64_t> seed_;
    bool recordAudio_;
};

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "PlatformTestEnv.h"
#include "engine/audio/AudioClip.h"
#include "platform/MixerAudioBackend.h"

namespace {

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestDrivers();
        std::string error;
        backend = MixerAudioBackend::Open(error);
        if (!backend) GTEST_SKIP() << "no audio device: " << error;
    }
    static AudioClipPtr Clip(float seconds, int channels = 1, int rate = 44100) {
        size_t n = static_cast<size_t>(seconds * rate) * channels;
        return AudioClip::Create("tone", std::vector<float>(n, 0.25f), channels, rate);
    }
    std::shared_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendTest, ClipsAreConvertedToTheDeviceFormatOnce) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    auto clip = Clip(0.5f, 1, 22050);   // mono at half the rate
    auto v = backend->PlayVoice(clip, 1, false, 0);
    ASSERT_NE(v, 0u);
    size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    EXPECT_NEAR(static_cast<double>(backend->ConvertedBytes(clip->id())), 0.5 * freq * frameBytes, frameBytes * 64.0);
    EXPECT_EQ(backend->ConvertedBytes(clip->id()) % frameBytes, 0u);
    auto again = backend->PlayVoice(clip, 1, false, 0);
    EXPECT_NE(again, v);
    EXPECT_TRUE(backend->IsVoiceActive(v));
    EXPECT_TRUE(backend->IsVoiceActive(again));
}

TEST_F(MixerAudioBackendTest, StopPauseAndVolumeAreSafeOnEndedVoices) {
    auto clip = Clip(2);
    auto v = backend->PlayVoice(clip, 0.5f, false, 0);
    ASSERT_NE(v, 0u);
    backend->SetVoicePaused(v, true);
    EXPECT_TRUE(backend->IsVoiceActive(v));   // paused still holds its channel
    backend->SetVoicePaused(v, false);
    backend->StopVoice(v);
    EXPECT_FALSE(backend->IsVoiceActive(v));
    backend->StopVoice(v);   // twice, and on a voice that never was
    backend->StopVoice(12345);
    backend->SetVoiceVolume(v, 1);
    backend->SetVoicePaused(v, true);
    backend->SetMasterVolume(0.3f);
}

TEST_F(MixerAudioBackendTest, LoopsTakeTheMusicChannelAndEffectsNeverStealIt) {
    auto music = backend->PlayVoice(Clip(1), 1, true, 0);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(Mix_Playing(MixerAudioBackend::MusicChannel));
    // More one-shots than there are channels: the oldest effects give way, the music plays on.
    auto sfx = Clip(5);
    std::vector<AudioBackend::VoiceId> shots;
    for (int i = 0; i < MixerAudioBackend::ChannelCount + 5; ++i) shots.push_back(backend->PlayVoice(sfx, 1, false, 0));
    for (auto s : shots) EXPECT_NE(s, 0u);
    EXPECT_TRUE(backend->IsVoiceActive(music));
    EXPECT_FALSE(backend->IsVoiceActive(shots.front()));
    EXPECT_TRUE(backend->IsVoiceActive(shots.back()));
}

TEST_F(MixerAudioBackendTest, OffsetsStartPartWayAndPastTheEndDoesNotPlay) {
    auto clip = Clip(1);
    EXPECT_EQ(backend->PlayVoice(clip, 1, false, 1.5f), 0u);   // already over
    EXPECT_NE(backend->PlayVoice(clip, 1, false, 0.5f), 0u);
    EXPECT_NE(backend->PlayVoice(clip, 1, true, 2.5f), 0u);    // a loop wraps
    EXPECT_EQ(backend->PlayVoice(nullptr, 1, false, 0), 0u);
    EXPECT_EQ(backend->PlayVoice(AudioClip::Create("empty", {}), 1, false, 0), 0u);
}

TEST_F(MixerAudioBackendTest, ConvertedSoundGoesWithItsClip) {
    auto clip = Clip(0.1f);
    uint64_t id = clip->id();
    auto v = backend->PlayVoice(clip, 1, false, 0);
    backend->StopVoice(v);
    clip.reset();
    backend->Collect();
    EXPECT_EQ(backend->ConvertedBytes(id), 0u);
}

}  // namespace

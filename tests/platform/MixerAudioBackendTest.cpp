/*
 * Checks sound mixing in two layers. PcmMixer is driven directly with tiny clips of known samples,
 * so each output value can be worked out by hand. MixerAudioBackend is then opened on an audio
 * device and checked for what it reports about voices, channels and converted clips. In both, a
 * voice id of 0 means that nothing was started, and one channel is kept for music while effects
 * compete for the rest.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "PlatformTestEnv.h"
#include "engine/audio/AudioClip.h"
#include "platform/MixerAudioBackend.h"
#include "platform/PcmMixer.h"

namespace {

// ---------------------------------------------------------------- the mixing itself

PcmMixer::Pcm Pcm(std::vector<float> samples, int channels = 1) {
    // The shared pointer travels with the raw data pointer and keeps the samples alive for as long
    // as the mixer holds it. The length is in frames: four samples on two channels make 2.
    auto owned = std::make_shared<std::vector<float>>(std::move(samples));
    return {owned, owned->data(), owned->size() / static_cast<size_t>(channels), channels};
}

// Left channel of `frames` stereo output frames.
std::vector<float> MixLeft(PcmMixer& m, size_t frames) {
    // Output is interleaved, left then right, hence two floats a frame. Each call moves the voices
    // on, so successive calls continue the sound.
    std::vector<float> out(frames * 2);
    m.Mix(out.data(), frames);
    std::vector<float> left;
    for (size_t f = 0; f < frames; ++f) left.push_back(out[f * 2]);
    return left;
}

// The samples are played as mono, so start counts samples and frames alike.
struct Voice {
    std::vector<float> samples;
    float volume = 1;
    bool loop = false;
    size_t start = 0;
};

struct MixCase {
    const char* name;
    std::vector<Voice> voices;
    float master;
    size_t frames;
    std::vector<float> left;
};

class PcmMixerTable : public ::testing::TestWithParam<MixCase> {};

TEST_P(PcmMixerTable, SumsVoices) {
    const MixCase& c = GetParam();
    // Two output channels, and room for eight voices.
    PcmMixer m(2, 8);
    m.SetMasterVolume(c.master);
    // A refused voice would only show up as silence, so this stops the case at once.
    for (const Voice& v : c.voices) ASSERT_NE(m.Play(Pcm(v.samples), v.volume, v.loop, v.start), 0u);
    std::vector<float> left = MixLeft(m, c.frames);
    ASSERT_EQ(left.size(), c.left.size());
    for (size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], c.left[i]) << c.name << " frame " << i;
}

// In "master volume" the first frame is (0.5 + 0.3 * 0.5) * 0.5 = 0.325; the second clip is over
// by then, leaving 0.25. Volumes of 7 and -2 act as 1 and 0. In the last case 1.5 is cut to 1
// while 0.9 stays as it is, so loud frames do not turn down the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcmMixerTable,
    ::testing::Values(
        MixCase{"one clip then silence", {{{0.1f, 0.2f}}}, 1, 4, {0.1f, 0.2f, 0, 0}},
        MixCase{"two overlapping clips add", {{{0.1f, 0.1f, 0.1f}}, {{0.2f, 0.2f}}}, 1, 4, {0.3f, 0.3f, 0.1f, 0}},
        MixCase{"voice volume", {{{0.5f, -0.5f}, 0.5f}}, 1, 2, {0.25f, -0.25f}},
        MixCase{"master volume", {{{0.5f, 0.5f}}, {{0.3f}, 0.5f}}, 0.5f, 2, {0.325f, 0.25f}},
        MixCase{"volume out of range is clamped", {{{0.5f}, 7.0f}, {{0.5f}, -2.0f}}, 1, 1, {0.5f}},
        MixCase{"a loop wraps round", {{{0.1f, 0.2f, 0.3f}, 1, true}}, 1, 7, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}},
        MixCase{"a loop started part-way goes on from the start", {{{0.1f, 0.2f, 0.3f}, 1, true, 2}}, 1, 4, {0.3f, 0.1f, 0.2f, 0.3f}},
        MixCase{"a one-shot started part-way", {{{0.1f, 0.2f, 0.3f}, 1, false, 1}}, 1, 3, {0.2f, 0.3f, 0}},
        MixCase{"full scale clips, both ways", {{{0.75f, -0.75f, 0.5f}}, {{0.75f, -0.75f, 0.4f}}}, 1, 3, {1.0f, -1.0f, 0.9f}}),
    [](const ::testing::TestParamInfo<MixCase>& info) {
        // Test names may hold only letters, digits and underscores, so everything else is
        // replaced. The case names must stay distinct after that.
        std::string n;
        for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return n;
    });

TEST(PcmMixer, MonoPlaysOnBothSidesAndStereoKeepsItsSides) {
    PcmMixer m(2, 4);
    m.Play(Pcm({0.5f}), 1, false);
    m.Play(Pcm({0.1f, 0.2f}, 2), 1, false);
    std::vector<float> out(2);
    m.Mix(out.data(), 1);
    // The mono 0.5 goes to both sides, on top of 0.1 on the left and 0.2 on the right.
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], 0.7f);
    EXPECT_EQ(m.Play(Pcm({0.1f, 0.2f, 0.3f}, 3), 1, false), 0u);   // channels the output does not have
}

TEST(PcmMixer, StopPauseAndEnd) {
    PcmMixer m(2, 4);
    auto a = m.Play(Pcm({0.1f, 0.2f, 0.3f, 0.4f}), 1, false);
    auto b = m.Play(Pcm({0.5f, 0.5f}), 1, true);
    m.SetPaused(a, true);
    // Only the loop is heard. The paused voice must not move on, which the next mix proves by
    // starting at 0.1.
    EXPECT_EQ(MixLeft(m, 2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_TRUE(m.IsActive(a));   // paused still holds its channel
    m.SetPaused(a, false);
    m.Stop(b);
    EXPECT_FALSE(m.IsActive(b));
    // Four samples and one frame of silence; mixing past the end is what ends the voice.
    EXPECT_EQ(MixLeft(m, 5), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0}));   // from where it paused
    EXPECT_FALSE(m.IsActive(a));   // played to its end by itself
    // Ended voices are harmless to touch; their samples go at the next release.
    m.Stop(a);
    m.SetVolume(a, 1);
    m.SetPaused(a, true);
    m.Stop(12345);
    // Watches the samples without owning them, so it shows when the mixer lets go.
    std::weak_ptr<const void> held;
    {
        auto pcm = Pcm({0.1f});
        held = pcm.owner;
        // Moved in, so that once the block ends only the mixer can still hold the samples.
        m.Play(std::move(pcm), 1, false);
    }
    // Two frames for a clip of one, so the voice has surely ended.
    MixLeft(m, 2);
    EXPECT_FALSE(held.expired());   // the audio thread never frees
    // Freeing memory is left to this call, which is made outside Mix.
    m.ReleaseEnded();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(m.Play(Pcm({}), 1, false), 0u);
    // The clip is one frame long, so start 1 is already its end.
    EXPECT_EQ(m.Play(Pcm({0.1f}), 1, false, 1), 0u);   // starts past its end
}

TEST(PcmMixer, LoopsTakeTheMusicChannelAndEffectsNeverStealIt) {
    // Four channels: one for music and three for effects.
    PcmMixer m(2, 4);
    auto music = m.Play(Pcm({0.1f}), 1, true);
    EXPECT_EQ(m.ChannelOf(music), PcmMixer::MusicChannel);
    auto second = m.Play(Pcm({0.1f}), 1, true);   // the music channel is taken: an effect channel
    EXPECT_EQ(m.ChannelOf(second), 1);
    std::vector<PcmMixer::VoiceId> shots;
    // second and the first two shots fill the effect channels. The third shot then cuts second and
    // the fourth cuts shots[0], oldest first.
    for (int i = 0; i < 4; ++i) shots.push_back(m.Play(Pcm({0.1f, 0.1f}), 1, false));
    for (auto s : shots) EXPECT_NE(s, 0u);
    // Three effect channels, six voices asked for: the oldest effects gave way, never the music.
    EXPECT_TRUE(m.IsActive(music));
    EXPECT_FALSE(m.IsActive(second));
    EXPECT_FALSE(m.IsActive(shots[0]));
    EXPECT_TRUE(m.IsActive(shots[1]) && m.IsActive(shots[2]) && m.IsActive(shots[3]));
    // A freed effect channel is taken before anything is cut.
    int freed = m.ChannelOf(shots[2]);
    m.Stop(shots[2]);
    auto next = m.Play(Pcm({0.1f}), 1, false);
    // Were the free channel overlooked, shots[1] would be the next to be cut.
    EXPECT_EQ(m.ChannelOf(next), freed);
    EXPECT_TRUE(m.IsActive(shots[1]));
}

// ---------------------------------------------------------------- the device

class MixerAudioBackendTest : public ::testing::Test {
protected:
    // The test drivers are chosen before the device is opened. Where none opens the test is
    // skipped, so the bodies can use backend without a null check.
    void SetUp() override {
        UseTestDrivers();
        std::string error;
        backend = MixerAudioBackend::Open(error);
        if (!backend) GTEST_SKIP() << "no audio device: " << error;
    }
    // A constant level is enough, as these tests never look at the samples. Half a second of mono
    // at 22050 makes 11025 of them.
    static AudioClipPtr Clip(float seconds, int channels = 1, int rate = 44100) {
        size_t n = static_cast<size_t>(seconds * rate) * channels;
        return AudioClip::Create("tone", std::vector<float>(n, 0.25f), channels, rate);
    }
    std::shared_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendTest, OnlyClipsAtAnotherRateOrLayoutAreConverted) {
    auto direct = Clip(0.5f, 1, MixerAudioBackend::Frequency);
    auto v = backend->PlayVoice(direct, 1, false, 0);
    ASSERT_NE(v, 0u);
    // Rate and layout already fit, so no second copy is made.
    EXPECT_EQ(backend->ConvertedBytes(direct->id()), 0u);

    auto half = Clip(0.5f, 1, 22050);   // mono at half the rate
    auto h = backend->PlayVoice(half, 1, false, 0);
    ASSERT_NE(h, 0u);
    // Half a second at the device rate, still mono. The margin of 64 samples allows for rounding
    // in the resampler.
    EXPECT_NEAR(static_cast<double>(backend->ConvertedBytes(half->id())), 0.5 * MixerAudioBackend::Frequency * sizeof(float),
                64.0 * sizeof(float));
    // The same clip can sound twice at once, each time as a voice of its own.
    auto again = backend->PlayVoice(half, 1, false, 0);
    EXPECT_NE(again, h);
    EXPECT_TRUE(backend->IsVoiceActive(h));
    EXPECT_TRUE(backend->IsVoiceActive(again));

}

TEST_F(MixerAudioBackendTest, StopPauseAndVolumeAreSafeOnEndedVoices) {
    // Two seconds long, so that it does not run out by itself during the checks.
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

TEST_F(MixerAudioBackendTest, LoopsTakeTheMusicChannel) {
    auto music = backend->PlayVoice(Clip(1), 1, true, 0);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(backend->VoiceChannel(music), MixerAudioBackend::MusicChannel);
    // Five seconds, so a shot that has gone silent was cut and did not simply end.
    auto sfx = Clip(5);
    std::vector<AudioBackend::VoiceId> shots;
    // Five more than there are channels, so the earliest shots have to give way whatever the music
    // holds.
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
    // Offsets are in seconds, so 2.5 lies past the end of this clip, which a one-shot would not
    // survive.
    EXPECT_NE(backend->PlayVoice(clip, 1, true, 2.5f), 0u);    // a loop wraps
    // No clip and a clip without samples are both refused with 0.
    EXPECT_EQ(backend->PlayVoice(nullptr, 1, false, 0), 0u);
    EXPECT_EQ(backend->PlayVoice(AudioClip::Create("empty", {}), 1, false, 0), 0u);
}

TEST_F(MixerAudioBackendTest, ConvertedSoundGoesWithItsClip) {
    auto clip = Clip(0.1f, 1, 22050);
    // Kept aside, as the clip is gone when the last check asks for it.
    uint64_t id = clip->id();
    auto v = backend->PlayVoice(clip, 1, false, 0);
    EXPECT_GT(backend->ConvertedBytes(id), 0u);
    // Stopped first, so that no voice is still playing the converted samples.
    backend->StopVoice(v);
    clip.reset();
    // Dropping the clip is not the whole of it: the converted copy is looked for after this call.
    backend->Collect();
    EXPECT_EQ(backend->ConvertedBytes(id), 0u);
}

}  // namespace

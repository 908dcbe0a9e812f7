/*
 * Tests how an AudioSource keeps track of what it plays, how clips are made on demand, and the
 * synthesiser that computes their samples. A source runs on its own clock, advanced by engine
 * frames, so most tests need no sound output and just step time and ask what is still playing.
 * Where the requests themselves matter, a recording backend is installed in place of a real one.
 * The backend is shared by the whole process, so the fixture removes it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"

namespace {

// Records what the engine asks of the sound output.
class FakeBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        float offset;
        bool paused = false;
        bool stopped = false;
    };
    // Ids are positions in `voices` plus one, hence the v - 1 in the other methods. Stopped voices
    // are only marked and never erased, so earlier ids stay valid; at() throws on an unknown id.
    VoiceId PlayVoice(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, float offset) override {
        voices.push_back({clip->name(), volume, loop, offset});
        return voices.size();
    }
    void StopVoice(VoiceId v) override { voices.at(v - 1).stopped = true; }
    void SetVoicePaused(VoiceId v, bool paused) override { voices.at(v - 1).paused = paused; }
    void SetVoiceVolume(VoiceId v, float volume) override { voices.at(v - 1).volume = volume; }
    void SetMasterVolume(float v) override { master = v; }
    std::vector<Voice> voices;
    // No volume is negative, so -1 means that none has been sent yet.
    float master = -1;
};

// A mono clip with constant samples; only its length matters to the tests. The low default rate
// keeps the buffers small.
AudioClipPtr Clip(const std::string& name, float seconds, int rate = 22050) {
    return AudioClip::Create(name, std::vector<float>(SoundSynth::FramesFor(seconds, rate), 0.1f), 1, rate);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioBackend::Install(nullptr);
        Log::ClearLines();
        source = Object::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioBackend::Install(nullptr); }
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, NonLoopingClipStopsPlayingAfterItsLength) {
    // Frames are 1/60 second: 0.5 seconds are 30 frames, so the clip still plays after 29 and has
    // ended after 30. A clip of 0.01 seconds is shorter than a frame and ends within the first.
    struct Case {
        float length;
        int framesStillPlaying;
    } cases[] = {{0.5f, 29}, {1.0f, 59}, {0.01f, 0}};
    for (auto& c : cases) {
        source->clip = Clip("ding", c.length);
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << c.length;
        engine.Run(c.framesStillPlaying);
        if (c.framesStillPlaying > 0) {
            EXPECT_TRUE(source->isPlaying()) << c.length;
        }
        engine.Run(1);
        EXPECT_FALSE(source->isPlaying()) << c.length << " s clip still playing after its length";
        EXPECT_EQ(source->voiceCount(), 0);
    }
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndTimeWraps) {
    source->clip = Clip("sharpener", 0.4f);
    source->loop = true;
    source->Play();
    engine.RunFor(3.1);
    EXPECT_TRUE(source->isPlaying());
    // Seven full passes take 2.8 seconds, which leaves 0.3.
    EXPECT_NEAR(source->time(), std::fmod(3.1f, 0.4f), 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// A deferred clip is made once, when first needed: a muted loop with a known length
// plays (and wraps) without being made; a one-shot is made when its length is asked.
TEST_F(AudioTest, DeferredClipsAreMadeOnlyWhenNeededAndOnce) {
    int made = 0;
    auto make = [&made] {
        ++made;
        return Clip("loop", 0.4f);
    };
    // The frame count given here is what lets the loop wrap without its samples; `ding` below
    // gives none.
    auto loop = AudioClip::Deferred("loop", make, SoundSynth::FramesFor(0.4f, 22050), 22050);
    EXPECT_EQ(loop->name(), "loop");
    source->clip = loop;
    source->loop = true;
    source->Play();
    engine.RunFor(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), std::fmod(1.0f, 0.4f), 1e-3f);
    EXPECT_EQ(made, 0) << "nobody heard it";
    EXPECT_EQ(loop->samples().size(), SoundSynth::FramesFor(0.4f, 22050));
    EXPECT_EQ(loop->frequency(), 22050);
    EXPECT_EQ(made, 1);

    // With no sound output a one-shot is made to learn its length, and only that is kept.
    auto ding = AudioClip::Deferred("ding", make);
    EXPECT_NEAR(ding->length(), 0.4f, 1e-3f);
    EXPECT_NEAR(ding->length(), 0.4f, 1e-3f);
    // The second length() call is answered from the remembered length: the count went from 1 to 2,
    // not to 3.
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(ding->made());
    EXPECT_EQ(ding->samples().size(), SoundSynth::FramesFor(0.4f, 22050)) << "made again when its samples are asked for";
    EXPECT_EQ(ding->channels(), 1);
    EXPECT_TRUE(ding->made());
    EXPECT_EQ(made, 3);

    // With an output it is made for good the first time.
    AudioBackend::Install(std::make_shared<FakeBackend>());
    auto heard = AudioClip::Deferred("heard", make);
    EXPECT_NEAR(heard->length(), 0.4f, 1e-3f);
    EXPECT_TRUE(heard->made());
    EXPECT_EQ(heard->samples().size(), SoundSynth::FramesFor(0.4f, 22050));
    EXPECT_EQ(made, 4);

    // The maker returns a null clip here.
    auto broken = AudioClip::Deferred("broken", [] { return AudioClipPtr(); });
    EXPECT_EQ(broken->frames(), 0u) << "a maker that fails leaves an empty clip";
}

TEST_F(AudioTest, PauseHoldsThePlaceAndUnPauseContinues) {
    source->clip = Clip("music", 1.0f);
    source->Play();
    engine.RunFor(0.25);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    engine.RunFor(5);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.25 seconds before the pause and 0.7 after it make 0.95, just under the clip's one second;
    // the next 0.06 carry it past the end.
    engine.RunFor(0.7);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFor(0.06);
    EXPECT_FALSE(source->isPlaying()) << "the paused span does not count against the length";
    source->UnPause();   // nothing paused: harmless
    source->Pause();
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioTest, PlayRestartsAndAudioIgnoresTimeScale) {
    source->clip = Clip("bell", 1.0f);
    source->Play();
    engine.RunFor(0.5);
    source->Play();
    EXPECT_NEAR(source->time(), 0, 1e-6f);
    // Set while the bell is playing. At this scale game time stands still, so the clip can only
    // end if the source counts unscaled time.
    Time::timeScale = 0;   // a paused game does not freeze sound
    engine.RunFor(1.01);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
    // The cheer runs from 0 to 0.5 and the clicks from 0 to 0.1 and from 0.05 to 0.15. So three
    // sound at 0.05, two at 0.11 and only the cheer at 0.21.
    auto click = Clip("click", 0.1f), cheer = Clip("cheer", 0.5f);
    source->PlayOneShot(cheer);
    source->PlayOneShot(click);
    engine.RunFor(0.05);
    source->PlayOneShot(click);
    EXPECT_EQ(source->oneShotCount(), 3);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFor(0.06);   // the first click is over
    EXPECT_EQ(source->oneShotCount(), 2);
    engine.RunFor(0.1);
    EXPECT_EQ(source->oneShotCount(), 1);
    source->clip = click;
    source->Play();
    // The source's own clip and the cheer: Play does not cut off one-shots, while Stop below ends
    // both kinds.
    EXPECT_EQ(source->voiceCount(), 2);
    source->Stop();
    EXPECT_EQ(source->voiceCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, NoBackendIsSilentAndMissingClipsWarnOnce) {
    ASSERT_EQ(AudioBackend::Current(), nullptr);
    source->Play();
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    int warnings = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. Two calls to Play must leave one
    // such line.
    for (auto& l : Log::Lines()) warnings += l.find("Play() without a clip") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    source->clip = Clip("x", 0.2f);
    source->Play();
    source->Pause();
    source->UnPause();
    source->volume = 0.3f;
    engine.Run(3);
    // Three frames are 0.05 of the clip's 0.2 seconds, so the source still counts as playing
    // although nothing is heard.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, DisablingTheSourceStopsItAndPlayOnAwakeStartsIt) {
    source->clip = Clip("loop", 1);
    source->loop = true;
    source->playOnAwake = true;
    // playOnAwake was set after the component already existed, so the object is switched off and
    // on to enable it afresh.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(Clip("pop", 1));
    source->SetEnabled(false);
    EXPECT_EQ(source->voiceCount(), 0);
}

TEST_F(AudioTest, BackendHearsPlayPauseStopAndVolume) {
    auto backend = std::make_shared<FakeBackend>();
    AudioBackend::Install(backend);
    source->clip = Clip("spray", 1);
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(Clip("hit", 0.2f), 0.5f);
    // Voices are recorded in the order of the calls: 0 is the looping clip, 1 the one-shot.
    ASSERT_EQ(backend->voices.size(), 2u);
    EXPECT_TRUE(backend->voices[0].loop);
    EXPECT_FLOAT_EQ(backend->voices[0].volume, 0.5f);
    // A one-shot's own volume is multiplied by that of the source: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend->voices[1].volume, 0.25f);

    source->Pause();
    EXPECT_TRUE(backend->voices[0].paused);
    source->UnPause();
    EXPECT_FALSE(backend->voices[0].paused);

    source->volume = 1;
    // The new volume reaches the backend when a frame updates the source, so one has to run first.
    engine.Run(1);
    EXPECT_FLOAT_EQ(backend->voices[0].volume, 1);
    engine.RunFor(0.3);   // the one-shot has ended: its voice is released
    EXPECT_TRUE(backend->voices[1].stopped);
    source->Stop();
    EXPECT_TRUE(backend->voices[0].stopped);

    auto* ears = Object::Create("Ears")->AddComponent<AudioListener>();
    ears->volume = 0.4f;
    engine.Run(1);
    EXPECT_FLOAT_EQ(backend->master, 0.4f);
}

TEST_F(AudioTest, BackendInstalledLaterPicksUpVoicesWhereTheyAre) {
    source->clip = Clip("music", 2);
    source->Play();
    engine.RunFor(0.5);
    auto backend = std::make_shared<FakeBackend>();
    AudioBackend::Install(backend);
    engine.Run(1);
    ASSERT_EQ(backend->voices.size(), 1u);
    // The voice starts at the source's current place, not at 0: the half second already played
    // plus the frame that noticed the backend.
    EXPECT_NEAR(backend->voices[0].offset, 0.5f + 1 / 60.0f, 1e-3f);
}

TEST(SoundSynthTest, ToneHasItsLengthAndPitch) {
    SoundSynth::Samples s = SoundSynth::Tone(441, 1.0f, Wave::Sine, 0.5f, 44100);
    ASSERT_EQ(s.size(), 44100u);
    int crossings = 0;
    // Counts sign changes. A sine has two in each cycle, so 441 Hz over one second gives about
    // 882; the margin of 2 allows for the ends.
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 2 * 441, 2);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);
    AudioClipPtr clip = SoundSynth::ToClip("a", s);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-6f);
}

TEST(SoundSynthTest, NoiseIsRepeatableAndLeavesTheGameRandomAlone) {
    // Notes the first value after seed 7, then seeds again. If making noise drew from the game's
    // generator, the last line would get a later value.
    Random::InitState(7);
    float expected = Random::Value();
    Random::InitState(7);
    EXPECT_EQ(SoundSynth::Noise(0.1f, 1, 3), SoundSynth::Noise(0.1f, 1, 3));
    EXPECT_NE(SoundSynth::Noise(0.1f, 1, 3), SoundSynth::Noise(0.1f, 1, 4));
    EXPECT_EQ(Random::Value(), expected);
}

TEST(SoundSynthTest, EnvelopeMixAndLoopShaping) {
    SoundSynth::Samples s(1000, 1.0f);
    // At 1000 samples a second the rise covers samples 0 to 100, the fall to 0.5 ends at 200, and
    // the release takes the last 100.
    SoundSynth::Envelope(s, 0.1f, 0.1f, 0.5f, 0.1f, 1000);
    EXPECT_NEAR(s[0], 0, 1e-6f);
    EXPECT_NEAR(s[100], 1, 1e-2f);
    EXPECT_NEAR(s[500], 0.5f, 1e-6f);
    EXPECT_NEAR(s.back(), 0, 1e-2f);
    SoundSynth::Samples tiny(10, 1.0f);
    SoundSynth::Envelope(tiny, 1, 1, 0.5f, 1, 1000);   // phases longer than the buffer
    for (float v : tiny) EXPECT_LE(v, 1.0f);

    SoundSynth::Samples a(10, 0.25f), b(10, 0.5f);
    // An offset of 0.005 seconds is 5 samples, so b lands on 5 to 14 and a grows to 15. Where they
    // overlap the values add up: 0.25 + 0.5 = 0.75.
    SoundSynth::Mix(a, b, 0.005f, 1, 1000);
    EXPECT_EQ(a.size(), 15u);
    EXPECT_FLOAT_EQ(a[4], 0.25f);
    EXPECT_FLOAT_EQ(a[5], 0.75f);
    EXPECT_FLOAT_EQ(a[14], 0.5f);

    SoundSynth::Samples ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(i / 100.0f);
    // 0.01 seconds are 10 samples, which are cut from the end and blended into the head. The last
    // sample left is 0.89 and the first becomes 0.9, so the ramp runs on across the seam.
    SoundSynth::MakeLoopable(ramp, 0.01f, 1000);
    EXPECT_EQ(ramp.size(), 90u);
    EXPECT_NEAR(ramp[0], 0.9f, 1e-5f) << "the head starts where the cut tail would have gone on";

    struct Note {
        int semitones;
        float hz;
    } notes[] = {{0, 440}, {12, 880}, {-12, 220}, {3, 523.25f}};
    // Semitones are counted from 440 Hz and each multiplies by the twelfth root of 2, so 12 double
    // the frequency and -12 halve it.
    for (auto& n : notes) EXPECT_NEAR(SoundSynth::NoteFrequency(n.semitones), n.hz, 0.01f);

    AudioClipPtr loud = SoundSynth::ToClip("loud", {2.0f, -3.0f});
    // Samples beyond the range from -1 to 1 are clamped when the clip is made.
    EXPECT_EQ(loud->samples(), (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2)->frames(), 1u) << "stereo keeps whole frames";
}

}  // namespace

namespace {
// Turning and growing by a factor a sample must stay on the exact curves, however long.
TEST(SoundSynthTest, RecurrencesStayOnTheExactCurves) {
    const double twoPi = 6.283185307179586;
    // Must equal the default rate of the synthesiser calls below, which pass none; otherwise the
    // reference curves would be taken at the wrong times.
    const int rate = 44100;
    // Each partial is a frequency ratio, an amplitude and a decay rate, as the reference sum below
    // spells out.
    auto partial = SoundSynth::Partials(523.25f, 6.0f, {{1, 0.5f, 0.4f}, {2.76f, 0.2f, 3}});
    auto tone = SoundSynth::Tone(1046.5f, 6.0f, Wave::Sine, 0.7f);
    auto sweep = SoundSynth::Sweep(140, 45, 2.0f, Wave::Sine, 0.5f);
    auto decayed = SoundSynth::Silence(3.0f);
    // With a signal of ones, what Decay leaves behind is its bare curve, to be compared with
    // exp(-9t).
    for (float& v : decayed) v = 1;
    SoundSynth::Decay(decayed, 9);
    float worst = 0;
    for (size_t i = 0; i < partial.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double p = 0.5 * std::exp(-0.4 * t) * std::sin(twoPi * 523.25 * t) +
                   0.2 * std::exp(-3.0 * t) * std::sin(twoPi * 523.25f * 2.76f * t);
        worst = std::max(worst, std::abs(partial[i] - static_cast<float>(p)));
        worst = std::max(worst, std::abs(tone[i] - static_cast<float>(0.7 * std::sin(twoPi * 1046.5 * t))));
    }
    double phase = 0;
    for (size_t i = 0; i < sweep.size(); ++i) {
        worst = std::max(worst, std::abs(sweep[i] - static_cast<float>(0.5 * std::sin(twoPi * phase))));
        // The frequency falls by a constant ratio, passing about 79 Hz halfway from 140 to 45.
        // Because it changes, the phase is summed sample by sample, and it is advanced after the
        // comparison so that sample 0 has phase 0.
        phase += 140.0 * std::pow(45.0 / 140.0, static_cast<double>(i) / (sweep.size() - 1)) / rate;
    }
    for (size_t i = 0; i < decayed.size(); ++i)
        worst = std::max(worst, std::abs(decayed[i] - static_cast<float>(std::exp(-9.0 * i / rate))));
    EXPECT_LT(worst, 1e-5f);
}
}  // namespace

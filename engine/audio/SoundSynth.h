#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

enum class Wave { Sine, Square, Triangle, Saw };

// Building blocks for the game's procedural sounds (bell, click, cheer, fanfare, loops):
// mono float buffers at `rate` samples per second, shaped and mixed, then made into a
// clip. Noise has its own seeded generator, so making sounds never moves the game's
// random sequence.
//
//   auto click = SoundSynth::Tone(1800, 0.03f, Wave::Square, 0.4f);
//   SoundSynth::Envelope(click, 0.001f, 0.02f, 0, 0.005f);
//   AudioClipPtr clip = SoundSynth::ToClip("Click", click);
class SoundSynth {
public:
    using Samples = std::vector<float>;
    static constexpr int kRate = 44100;

    static Samples Silence(float seconds, int rate = kRate);
    static Samples Tone(float frequency, float seconds, Wave wave = Wave::Sine, float amplitude = 0.5f,
                        int rate = kRate);
    // A glide from one pitch to another (exponential, so it sounds even).
    static Samples Sweep(float fromHz, float toHz, float seconds, Wave wave = Wave::Sine, float amplitude = 0.5f,
                         int rate = kRate);
    // White noise; the same seed gives the same samples.
    static Samples Noise(float seconds, float amplitude = 0.5f, uint32_t seed = 1, int rate = kRate);

    // A sum of decaying sine partials, e.g. a bell: ratios of the fundamental with
    // their amplitudes and exponential decay rates (per second).
    struct Partial {
        float ratio = 1;
        float amplitude = 0.5f;
        float decay = 3;
    };
    static Samples Partials(float fundamental, float seconds, const std::vector<Partial>& partials, int rate = kRate);

    // Attack, decay to the sustain level, hold, and release over the last `release`
    // seconds of the buffer (seconds; the phases shrink to fit a short buffer).
    static void Envelope(Samples& s, float attack, float decay, float sustainLevel, float release, int rate = kRate);
    static void Decay(Samples& s, float perSecond, int rate = kRate);   // exponential fade
    static void Gain(Samples& s, float gain);
    static void LowPass(Samples& s, float cutoffHz, int rate = kRate);   // one-pole, softens noise
    static void Normalize(Samples& s, float peak = 0.9f);
    // Adds `other` into `into` starting `offsetSeconds` in, growing `into` as needed.
    static void Mix(Samples& into, const Samples& other, float offsetSeconds = 0, float gain = 1, int rate = kRate);
    static Samples Concat(const std::vector<Samples>& parts);
    // Blends the tail into the head so the buffer repeats without a click.
    static void MakeLoopable(Samples& s, float crossfadeSeconds, int rate = kRate);

    // Equal-tempered pitch: 0 is A4 (440 Hz), 3 is C5, -9 is C4.
    static float NoteFrequency(int semitonesFromA4);
    static size_t FramesFor(float seconds, int rate = kRate);
    // A mono clip of the samples clamped to [-1, 1].
    static AudioClipPtr ToClip(std::string name, Samples samples, int rate = kRate);
};

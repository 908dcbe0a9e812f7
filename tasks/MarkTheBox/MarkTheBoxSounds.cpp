/*
 * Builds four short sound clips in code and hands them out through accessor functions. Each maker
 * layers or filters raw samples, shapes them, and passes them through Finish, which sets the peak
 * level and turns them into a clip. The accessors hold their clip in a function-local static, so
 * synthesis happens on the first call and later calls return the same clip.
 */
#include "tasks/MarkTheBox/MarkTheBoxSounds.h"

#include <cmath>

#include "engine/audio/SoundSynth.h"

namespace {
using S = SoundSynth;
using Samples = SoundSynth::Samples;

// Normalising comes last, after layers are mixed, so `peak` sets the level of the finished sum.
AudioClipPtr Finish(const char* name, Samples s, float peak = 0.8f) {
    S::Normalize(s, peak);
    return S::ToClip(name, std::move(s));
}

AudioClipPtr MakeSqueak() {
    // Felt on paper: a narrow noise with a rising whistle over it.
    Samples s = S::Noise(0.18f, 0.3f, 311);
    S::LowPass(s, 3500);
    Samples whistle = S::Sweep(1900, 2600, 0.18f, Wave::Triangle, 0.18f);
    // Mixed in after the low-pass, so only the noise is dulled.
    S::Mix(s, whistle);
    S::Envelope(s, 0.01f, 0.05f, 0.5f, 0.08f);
    return Finish("MarkerSqueak", s, 0.5f);
}

AudioClipPtr MakeTick() {
    Samples a = S::Partials(S::NoteFrequency(15), 0.16f, {{1, 0.5f, 14}, {3, 0.1f, 30}});
    Samples b = S::Partials(S::NoteFrequency(22), 0.3f, {{1, 0.5f, 9}, {3, 0.1f, 24}});
    S::Mix(a, b, 0.08f);
    S::Envelope(a, 0.002f, 0, 1, 0.05f);
    return Finish("TickMark", a, 0.75f);
}

AudioClipPtr MakeCross() {
    Samples s = S::Sweep(260, 170, 0.22f, Wave::Triangle, 0.5f);
    S::Envelope(s, 0.004f, 0.06f, 0.4f, 0.1f);
    return Finish("CrossMark", s, 0.7f);
}

AudioClipPtr MakeBad() {
    Samples s = S::Sweep(392, 370, 0.3f, Wave::Saw, 0.3f);
    S::LowPass(s, 1400);
    S::Envelope(s, 0.01f, 0.05f, 0.8f, 0.08f);
    Samples t = S::Sweep(349, 262, 0.6f, Wave::Saw, 0.3f);
    S::LowPass(t, 1200);
    S::Envelope(t, 0.01f, 0.1f, 0.8f, 0.25f);
    // Both sweeps already have their own filter and envelope here.
    S::Mix(s, t, 0.32f);
    return Finish("BadMarking", s, 0.7f);
}
}  // namespace

AudioClipPtr MarkerSqueakSound() {
    static const AudioClipPtr clip = MakeSqueak();
    return clip;
}
AudioClipPtr TickMarkSound() {
    static const AudioClipPtr clip = MakeTick();
    return clip;
}
AudioClipPtr CrossMarkSound() {
    static const AudioClipPtr clip = MakeCross();
    return clip;
}
AudioClipPtr BadMarkingSound() {
    static const AudioClipPtr clip = MakeBad();
    return clip;
}

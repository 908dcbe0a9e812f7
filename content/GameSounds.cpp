/*
 * Synthesises the game's sounds and its music from tones, noise and filters, with no audio files.
 * Small instruments such as Mallet, Brass and Applause return sample buffers; the Make functions
 * layer them at offsets in seconds, and Finish or FinishLoop sets the loudness and wraps the
 * result as a clip. The public functions each hold one deferred clip in a static, so a sound is
 * made at most once and shared by its callers. Noise and random choices start from fixed seeds, so
 * a clip comes out the same on each run.
 */
#include "content/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/audio/SoundSynth.h"

namespace {
using S = SoundSynth;
using Samples = SoundSynth::Samples;
constexpr int kRate = SoundSynth::kRate;
constexpr float kTwoPi = 6.28318530718f;

// Takes what Note returns: Note(C, 5) is 0 - 9 + 12 = 3, three semitones above A4.
float Hz(int semitonesFromA4) { return S::NoteFrequency(semitonesFromA4); }
// Semitones from A4 of a note in octave 4 and up: C = 0 ... B = 11, octave 4 = middle C.
int Note(int pitch, int octave) { return pitch - 9 + (octave - 4) * 12; }
// Semitones above C. The enum is unscoped so that the values add up as plain integers: C + 12 is
// the C one octave higher.
enum Pitch { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, B = 11 };

// A two-pole band-pass (RBJ), retunable while it runs.
struct BandPass {
    // The coefficient b1 of this filter is zero and has no field. The x and y members are the last
    // two inputs and outputs, so one object serves one stream of sound.
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes the coefficients but leaves the history alone, so the filter can glide in the middle
    // of a sound without a restart. The clamp keeps the centre below half the sample rate, and q
    // must not be zero.
    void Tune(float hz, float q) {
        float w = kTwoPi * std::clamp(hz, 20.0f, kRate * 0.45f) / kRate;
        float alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    }
    float Step(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values move first; assigning x1 or y1 before x2 or y2 would lose a step of
        // history.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Starts with an empty history on each call and keeps the length of the input.
Samples BandPassed(const Samples& in, float hz, float q) {
    BandPass f;
    f.Tune(hz, q);
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = f.Step(in[i]);
    return out;
}
// Subtracts a low-passed copy from the original, which leaves what lies above the cutoff.
void HighPass(Samples& s, float cutoff) {
    Samples low = s;
    S::LowPass(low, cutoff);
    for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}
// Takes its samples by value and returns them, so a temporary can be shaped inside a larger
// expression.
Samples Shaped(Samples s, float attack, float decay, float sustain, float release) {
    S::Envelope(s, attack, decay, sustain, release);
    return s;
}
float T(size_t i) { return static_cast<float>(i) / kRate; }

// A mallet note: a sine with a quick bright overtone, decaying.
Samples Mallet(float hz, float seconds, float amp, float decay = 6) {
    // The overtones at four and two times the pitch die away four and two times faster, so the
    // strike is bright and the tail is nearly a pure sine.
    Samples s = S::Partials(hz, seconds, {{1, amp, decay}, {4.0f, amp * 0.25f, decay * 4}, {2.0f, amp * 0.15f, decay * 2}});
    // The release is capped at 30 percent of the note: a 0.15 s sparkle gets 0.045 s instead of
    // 0.05, which leaves room for its body.
    S::Envelope(s, 0.003f, 0, 1, std::min(0.05f, seconds * 0.3f));
    return s;
}
// A soft plucked chord tone.
Samples Pluck(float hz, float seconds, float amp) {
    // A triangle with a quieter sine one octave up; both fade together because the decay is
    // applied after the mix.
    Samples s = S::Tone(hz, seconds, Wave::Triangle, amp);
    Samples h = S::Tone(hz * 2, seconds, Wave::Sine, amp * 0.3f);
    S::Mix(s, h);
    S::Decay(s, 5);
    S::Envelope(s, 0.005f, 0, 1, std::min(0.04f, seconds * 0.3f));
    return s;
}
// A brassy note: a saw through a low-pass, with a little vibrato.
Samples Brass(float hz, float seconds, float amp) {
    size_t n = S::FramesFor(seconds);
    Samples s(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // The vibrato swells in over the first third of a second, so a short fanfare note of 0.16
        // s reaches only about half its depth.
        float vib = 1 + 0.006f * std::sin(kTwoPi * 5.5f * T(i)) * std::min(1.0f, T(i) * 3);
        // The pitch is accumulated as phase instead of being computed from the time, so the wave
        // stays continuous while the vibrato bends it.
        phase += hz * vib / kRate;
        double p = phase - std::floor(phase);
        s[i] = amp * static_cast<float>(2 * p - 1);
    }
    S::LowPass(s, 2400);
    // A second pass steepens the roll-off and takes more of the saw's edge away.
    S::LowPass(s, 3200);
    S::Envelope(s, 0.02f, 0.08f, 0.75f, std::min(0.12f, seconds * 0.4f));
    return s;
}
Samples Sparkle(float seconds, uint32_t seed, float amp = 0.2f) {
    Samples out = S::Silence(seconds);
    uint32_t x = seed;
    // One short note each 45 ms, growing quieter. The loop stops 0.15 s early so that the last
    // note fits: 0.7 s gives 13 notes, the last at 0.54 s. A length of 0.15 s or less gives
    // silence.
    for (float t = 0; t < seconds - 0.15f; t += 0.045f) {
        x = x * 1664525u + 1013904223u;
        // Takes the upper bits of the generator, whose low bits repeat in short cycles; the pitch
        // falls between 2000 and 4599 Hz.
        float hz = 2000 + (x >> 20) % 2600;
        S::Mix(out, Mallet(hz, 0.15f, amp * (1 - t / seconds), 18), t);
    }
    return out;
}
// Many short, filtered noise bursts: hands clapping.
Samples Applause(float seconds, int clapsPerSecond, uint32_t seed, float amp) {
    Samples out = S::Silence(seconds);
    uint32_t x = seed;
    int n = static_cast<int>(seconds * clapsPerSecond);
    for (int i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        // Scatters the claps at random and stops 0.06 s before the end, so a clap of 0.05 s is
        // never cut off.
        float at = (x >> 8) % 10000 / 10000.0f * (seconds - 0.06f);
        // The generator's state seeds the noise too, so the claps differ from one another; setting
        // the lowest bit keeps the seed from being zero.
        Samples clap = S::Noise(0.05f, amp, x | 1);
        clap = BandPassed(clap, 1100 + (x >> 16) % 1400, 1.2f);
        S::Decay(clap, 70);
        // Full level until the last 40 percent, then a straight fade: in 1.8 s of applause, a clap
        // at 1.44 s plays at 0.36 / 0.72 = half volume.
        float fade = std::min(1.0f, (seconds - at) / (seconds * 0.4f));
        S::Mix(out, clap, at, fade);
    }
    return out;
}
AudioClipPtr Finish(const char* name, Samples s, float peak = 0.85f) {
    // Layers are mixed by plain addition and may exceed full scale, so the sum is scaled to the
    // wanted peak before it becomes a clip.
    S::Normalize(s, peak);
    return S::ToClip(name, std::move(s));
}
// A loop: the tail cross-faded into the head so it repeats without a seam.
AudioClipPtr FinishLoop(const char* name, Samples s, float crossfade, float peak = 0.8f) {
    // The cross-fade comes before the normalising because overlapping the two ends can change the
    // peak.
    S::MakeLoopable(s, crossfade);
    S::Normalize(s, peak);
    return S::ToClip(name, std::move(s));
}

// A voice saying "hoo-ray": a buzzing source through two moving formants.
Samples Hooray(float basePitch, float formantScale) {
    const float seconds = 1.0f;
    size_t n = S::FramesFor(seconds);
    Samples out(n);
    // Three filters run side by side on the same source, one for each resonance of the voice, and
    // their outputs are summed below.
    BandPass f1, f2, f3;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // With a base of 135 Hz the pitch glides from 135 to about 169, jumps to about 196 at 0.3
        // s, and sinks to 162 by 0.9 s.
        float t = T(i);
        // "hoo" (0 - 0.3 s) rising into a long "ray".
        float pitch = t < 0.3f ? basePitch * (1 + 0.25f * t / 0.3f) : basePitch * (1.45f - 0.25f * std::min(1.0f, (t - 0.3f) / 0.6f));
        pitch *= 1 + 0.02f * std::sin(kTwoPi * 6 * t);
        phase += pitch / kRate;
        double p = phase - std::floor(phase);
        // A saw plus a square at the same pitch: a source rich in harmonics for the filters to
        // carve.
        float src = static_cast<float>(2 * p - 1) * 0.6f + static_cast<float>(p < 0.5 ? 0.4 : -0.4);
        // Stays 0 until 0.25 s and reaches 1 at 0.40 s, moving the first two resonances from 350
        // and 900 Hz to 650 and 1900 Hz, times formantScale.
        float k = std::clamp((t - 0.25f) / 0.15f, 0.0f, 1.0f);   // "oo" to "ay"
        float form1 = (350 + (650 - 350) * k) * formantScale, form2 = (900 + (1900 - 900) * k) * formantScale;
        // Retuning costs a sine and a cosine, so it is done only once in 64 samples. Index 0 is
        // included, which matters because an untuned filter outputs nothing but zeros.
        if (i % 64 == 0) {
            f1.Tune(form1, 5);
            f2.Tune(form2, 6);
            f3.Tune(2700 * formantScale, 8);
        }
        out[i] = f1.Step(src) + 0.7f * f2.Step(src) + 0.25f * f3.Step(src);
    }
    // The "h" at the start: a breath.
    Samples h = BandPassed(S::Noise(0.12f, 0.4f, 5), 1200 * formantScale, 1.0f);
    S::Envelope(h, 0.02f, 0.05f, 0.5f, 0.05f);
    S::Mix(out, h);
    // Shapes the voice and the breath together, so it must follow the mix.
    S::Envelope(out, 0.04f, 0.2f, 0.85f, 0.3f);
    return out;
}

AudioClipPtr MakeHurray(const char* name, float pitch, float formants, uint32_t seed) {
    Samples voice = Hooray(pitch, formants);
    // Brings the voice to a known level first, so its balance with the chord, crowd and claps does
    // not depend on the gain of its filters.
    S::Normalize(voice, 0.6f);
    // The layers all fit in 1.6 s: the chord ends at 1.2 s, while the crowd and the applause end
    // at 1.6 s.
    Samples out = S::Silence(1.6f);
    S::Mix(out, voice, 0.0f);
    // A bright major chord under the "ray", and a small crowd cheering along.
    for (int semis : {Note(C, 5), Note(E, 5), Note(G, 5), Note(C, 6)})
        S::Mix(out, Shaped(S::Tone(Hz(semis), 0.9f, Wave::Triangle, 0.08f), 0.02f, 0.3f, 0.4f, 0.4f), 0.3f);
    Samples crowd = S::Noise(1.5f, 0.3f, seed);
    crowd = BandPassed(crowd, 1600, 0.7f);
    S::Envelope(crowd, 0.25f, 0.3f, 0.6f, 0.6f);
    S::Mix(out, crowd, 0.1f);
    S::Mix(out, Applause(1.3f, 40, seed + 1, 0.25f), 0.3f);
    return Finish(name, out);
}

// ---- the music: eight bars in C at 120 beats a minute ----

AudioClipPtr MakeMusic() {
    // Half a second per beat makes a bar of 2 s and a loop of 16 s. MusicLoop announces the same
    // 16 s, so a change of tempo or bar count must be made there too.
    const float beat = 0.5f, bar = 4 * beat, length = 8 * bar;
    // Semitones above C; notes past B carry + 12, so each chord is stacked upwards from its root.
    struct Chord {
        int root;
        int third;
        int fifth;
    };
    // C, Am, F, G, C, Am, Dm, G.
    const Chord chords[8] = {{C, E, G}, {A, C + 12, E + 12}, {F, A, C + 12}, {G, B, D + 12},
                             {C, E, G}, {A, C + 12, E + 12}, {D, F, A},      {G, B, D + 12}};
    // Melody: (beat, semitone from C5, beats long); a question and its answer.
    struct M {
        float at;
        int pitch;
        float len;
    };
    const M melody[] = {
        {0, 7, 1},    {1, 9, 0.5f},  {1.5f, 7, 0.5f}, {2, 4, 1},     {3, 0, 1},
        {4, 4, 1},    {5, 7, 1},     {6, 9, 2},
        {8, 9, 1},    {9, 12, 0.5f}, {9.5f, 9, 0.5f}, {10, 5, 1},    {11, 9, 1},
        {12, 7, 1.5f}, {13.5f, 5, 0.5f}, {14, 2, 1.5f},
        {16, 7, 1},   {17, 9, 0.5f}, {17.5f, 7, 0.5f}, {18, 4, 1},   {19, 0, 1},
        {20, 4, 1},   {21, 7, 1},    {22, 12, 2},
        {24, 14, 1},  {25, 12, 1},   {26, 9, 1},     {27, 5, 1},
        {28, 7, 1},   {29, 2, 1},    {30, 0, 1.5f},
    };
    // The extra second gives the last notes room to ring before they are folded back onto the
    // start.
    Samples music = S::Silence(length + 1.0f);
    // Each note rings a quarter second longer than its written length, so neighbours overlap. The
    // last one starts at 15 s and lasts 1 s, ending exactly at the loop point.
    for (const M& m : melody) S::Mix(music, Mallet(Hz(Note(C, 5) + m.pitch), m.len * beat + 0.25f, 0.22f, 4.5f), m.at * beat);
    for (int b = 0; b < 8; ++b) {
        const Chord& c = chords[b];
        float t0 = b * bar;
        // Off-beat chord plucks and a bass on one and three.
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
            for (int semi : {c.root, c.third, c.fifth})
                S::Mix(music, Pluck(Hz(Note(C, 4) + semi), beat * 0.6f, 0.05f), t0 + off * beat);
        for (float on : {0.0f, 2.0f}) {
            // Plays the chord's root on beat one and the note seven semitones higher, a fifth, on
            // beat three.
            Samples bass = S::Tone(Hz(Note(C, 2) + c.root + (on > 0 ? 7 : 0)), beat * 1.6f, Wave::Triangle, 0.3f);
            S::Envelope(bass, 0.01f, 0.2f, 0.6f, 0.1f);
            S::Mix(music, bass, t0 + on * beat);
        }
        // Drums: kick on one and three, a clap on two and four, hats on the eighths.
        for (int k = 0; k < 4; ++k) {
            float t = t0 + k * beat;
            if (k % 2 == 0) {
                Samples kick = S::Sweep(140, 45, 0.14f, Wave::Sine, 0.5f);
                S::Envelope(kick, 0.002f, 0.1f, 0, 0.03f);
                S::Mix(music, kick, t);
            } else {
                // The seed depends on bar and beat, so no two claps share the same noise; the hats
                // below do likewise.
                Samples clap = BandPassed(S::Noise(0.12f, 0.4f, 90 + b * 4 + k), 1500, 0.9f);
                S::Decay(clap, 30);
                S::Envelope(clap, 0.002f, 0, 1, 0.02f);
                S::Mix(music, clap, t, 0.6f);
            }
            for (float half : {0.0f, 0.5f}) {
                Samples hat = S::Noise(0.035f, 0.12f, 300 + b * 8 + k * 2 + (half > 0));
                HighPass(hat, 6000);
                S::Decay(hat, 90);
                S::Mix(music, hat, t + half * beat);
            }
        }
    }
    // Tails that ring past the last bar wrap onto its start, so the loop is seamless.
    size_t n = S::FramesFor(length);
    // The last plucks start at 15.75 s and ring for 0.3 s, so 0.05 s of them lands on the opening.
    // This must precede the resize, which would discard the tail.
    for (size_t i = n; i < music.size(); ++i) music[i - n] += music[i];
    music.resize(n);
    S::Normalize(music, 0.7f);
    // Land on silence at both ends (a few milliseconds), so no click at the seam either.
    size_t edge = S::FramesFor(0.004f);
    // Runs after the fold, so the very first and very last samples end up at exactly zero.
    for (size_t i = 0; i < edge; ++i) {
        float w = static_cast<float>(i) / edge;
        music[i] *= w;
        music[n - 1 - i] *= w;
    }
    return S::ToClip("Music", std::move(music));
}

// ---- the clips ----
// Each is made the first time it is played (see AudioClip::Deferred): start-up and muted
// runs synthesise nothing they do not hear.

AudioClipPtr MakeBell() {
    // A clapper hammering an electric bell about 24 times a second.
    const float seconds = 2.4f;
    // The partials are not whole multiples of the pitch, which makes it sound like metal, and the
    // higher ones die sooner.
    Samples bell = S::Partials(1180, seconds, {{1, 0.5f, 0.2f}, {2.76f, 0.3f, 0.4f}, {5.4f, 0.15f, 0.8f}, {8.93f, 0.06f, 1.2f}});
    for (size_t i = 0; i < bell.size(); ++i) {
        // `ph` runs from 0 to 1 within each hammer stroke; the level jumps to 1.0 at the stroke
        // and falls back towards 0.55.
        float ph = std::fmod(T(i) * 24, 1.0f);
        bell[i] *= 0.55f + 0.45f * std::exp(-ph * 9);
    }
    Samples strikes = S::Silence(seconds);
    // The same 1/24 s step as the swell above, so each click falls where the level jumps. The seed
    // changes with the time, so the clicks are not identical.
    for (float t = 0; t < seconds - 0.05f; t += 1 / 24.0f) {
        Samples tick = BandPassed(S::Noise(0.012f, 0.3f, 17 + static_cast<uint32_t>(t * 1000)), 3500, 2);
        S::Mix(strikes, tick, t);
    }
    S::Mix(bell, strikes);
    S::Envelope(bell, 0.01f, 0, 1, 0.35f);
    return Finish("SchoolBell", bell, 0.8f);
}

AudioClipPtr MakeClick() {
    Samples s = S::Tone(1500, 0.04f, Wave::Sine, 0.6f);
    S::Decay(s, 90);
    Samples tick = BandPassed(S::Noise(0.01f, 0.5f, 3), 4000, 1.5f);
    S::Mix(s, tick);
    // An attack of under a millisecond keeps the click crisp while still starting from silence.
    S::Envelope(s, 0.0008f, 0, 1, 0.01f);
    return Finish("ButtonClick", s, 0.6f);
}

AudioClipPtr MakeConfirm() {
    // Starts empty and grows as notes are mixed in, so the latest ending note decides the length:
    // 0.1 + 0.35 = 0.45 s.
    Samples s;
    S::Mix(s, Mallet(Hz(Note(E, 5)), 0.25f, 0.5f, 8), 0);
    S::Mix(s, Mallet(Hz(Note(A, 5)), 0.35f, 0.5f, 6), 0.1f);
    S::Mix(s, Mallet(Hz(Note(E, 6)), 0.3f, 0.2f, 8), 0.1f);
    return Finish("Confirm", s, 0.75f);
}

AudioClipPtr MakeFanfare() {
    Samples s;
    const int notes[] = {Note(G, 4), Note(C, 5), Note(E, 5), Note(G, 5)};
    for (int i = 0; i < 3; ++i) S::Mix(s, Brass(Hz(notes[i]), 0.16f, 0.3f), 0.13f * i);
    // The run's notes start at 0, 0.13 and 0.26 s, and the chord enters at 0.42 s, just as the
    // last of them has ended.
    for (int semi : {Note(C, 5), Note(E, 5), Note(G, 5), Note(C, 6)}) S::Mix(s, Brass(Hz(semi), 0.9f, 0.22f), 0.42f);
    S::Mix(s, Sparkle(0.9f, 41, 0.12f), 0.45f);
    return Finish("Fanfare", s);
}

AudioClipPtr MakeNewLevel() {
    Samples s;
    const int notes[] = {Note(G, 4), Note(C, 5), Note(E, 5), Note(G, 5), Note(C, 6)};
    // Five notes 80 ms apart; the last is held for 0.7 s with a slower decay so that the run comes
    // to rest on it.
    for (int i = 0; i < 5; ++i) S::Mix(s, Mallet(Hz(notes[i]), i == 4 ? 0.7f : 0.25f, 0.4f, i == 4 ? 3.5f : 7), 0.08f * i);
    S::Mix(s, Sparkle(0.7f, 53, 0.1f), 0.35f);
    return Finish("NewLevel", s);
}

AudioClipPtr MakeUnlock() {
    Samples s = S::Silence(1.4f);
    Samples whoosh = BandPassed(S::Noise(0.5f, 0.5f, 61), 1800, 0.8f);
    S::Envelope(whoosh, 0.3f, 0.1f, 0.3f, 0.1f);
    S::Mix(s, whoosh, 0);
    // The sweep starts at 0.05 s and lasts 0.4 s, so it arrives at the moment the chord strikes at
    // 0.45 s. Changing its length would break that join.
    Samples rise = S::Sweep(400, 1600, 0.4f, Wave::Sine, 0.25f);
    S::Envelope(rise, 0.05f, 0, 1, 0.05f);
    S::Mix(s, rise, 0.05f);
    for (int semi : {Note(C, 6), Note(E, 6), Note(G, 6), Note(C, 7)})
        S::Mix(s, S::Partials(Hz(semi), 1.0f, {{1, 0.2f, 3}, {2.76f, 0.06f, 6}}), 0.45f);
    S::Mix(s, Sparkle(0.8f, 67, 0.1f), 0.5f);
    return Finish("Unlock", s);
}

AudioClipPtr MakeScrollTick() {
    Samples s = S::Silence(0.5f);
    // Ticks fall at 0.02, 0.145, 0.27 and 0.395 s. The step is a quarter of the clip, so the gap
    // across the loop point equals the others.
    for (int i = 0; i < 4; ++i) {
        Samples tick = S::Tone(2200, 0.012f, Wave::Sine, 0.5f);
        S::Mix(tick, BandPassed(S::Noise(0.012f, 0.4f, 70 + i), 5000, 2));
        S::Decay(tick, 300);
        S::Envelope(tick, 0.0005f, 0, 1, 0.003f);
        S::Mix(s, tick, 0.02f + i * 0.125f);
    }
    // Fixes the length at exactly 0.5 s, the frame count ScrollTickLoop announces. Both ends are
    // silent, so no cross-fade is needed.
    s.resize(S::FramesFor(0.5f));
    S::Normalize(s, 0.6f);
    return S::ToClip("ScrollTickLoop", std::move(s));
}

AudioClipPtr MakeLevelComplete(bool perfect) {
    Samples s;
    const int run[] = {Note(C, 5), Note(E, 5), Note(G, 5), Note(C, 6), Note(E, 6)};
    int steps = perfect ? 5 : 4;
    for (int i = 0; i < steps; ++i) S::Mix(s, Mallet(Hz(run[i]), 0.3f, 0.35f, 6), 0.11f * i);
    // The chord waits for the run to finish: at 0.11 * 5 + 0.05 = 0.60 s when perfect and at 0.49
    // s otherwise.
    float chordAt = 0.11f * steps + 0.05f;
    std::vector<int> chord = {Note(C, 4), Note(E, 4), Note(G, 4), Note(C, 5)};
    if (perfect) chord.insert(chord.end(), {Note(E, 5), Note(B, 4), Note(D, 5)});   // a brighter major 9
    for (int semi : chord) S::Mix(s, Brass(Hz(semi), perfect ? 1.4f : 1.0f, 0.12f), chordAt);
    S::Mix(s, Mallet(Hz(perfect ? Note(G, 6) : Note(C, 6)), 1.0f, 0.3f, 3), chordAt);
    if (perfect) {
        S::Mix(s, Sparkle(1.5f, 79, 0.13f), chordAt);
        S::Mix(s, Applause(1.8f, 60, 83, 0.25f), chordAt + 0.1f);
    }
    return Finish(perfect ? "LevelCompletePerfect" : "LevelCompleteGood", s);
}

AudioClipPtr MakeSharpener() {
    const float seconds = 1.0f;
    Samples grind = BandPassed(S::Noise(seconds, 0.7f, 91), 2600, 1.2f);
    // A squared 12 Hz sine peaks 24 times a second, so the grinding pulses between 0.55 and full
    // level.
    for (size_t i = 0; i < grind.size(); ++i) grind[i] *= 0.55f + 0.45f * std::sin(kTwoPi * 12 * T(i)) * std::sin(kTwoPi * 12 * T(i));
    Samples motor = S::Tone(120, seconds, Wave::Saw, 0.25f);
    S::LowPass(motor, 500);
    S::Mix(grind, motor);
    Samples crunch = BandPassed(S::Noise(seconds, 0.5f, 93), 900, 2);
    S::Mix(grind, crunch, 0, 0.5f);
    return FinishLoop("PencilSharpenerLoop", grind, 0.08f, 0.7f);
}

AudioClipPtr MakeSpray() {
    Samples hiss = S::Noise(1.1f, 0.7f, 101);
    HighPass(hiss, 2500);
    // A slow flutter between 0.7 and 1.0 keeps the hiss from sounding like flat noise.
    for (size_t i = 0; i < hiss.size(); ++i) hiss[i] *= 0.85f + 0.15f * std::sin(kTwoPi * 7 * T(i));
    return FinishLoop("SprayHissLoop", hiss, 0.1f, 0.6f);
}

AudioClipPtr MakeZap() {
    const float seconds = 0.9f;
    Samples buzz = S::Tone(60, seconds, Wave::Square, 0.3f);
    S::Mix(buzz, S::Tone(120, seconds, Wave::Saw, 0.2f));
    // The third harmonic of the 60 Hz square is 180 Hz; a tone at 183 Hz beats against it about
    // three times a second and roughens the hum.
    S::Mix(buzz, S::Tone(183, seconds, Wave::Square, 0.1f));
    Samples sizzle = S::Noise(seconds, 0.4f, 111);
    HighPass(sizzle, 3000);
    uint32_t x = 113;
    for (size_t i = 0; i < sizzle.size(); ++i) {
        // Draws a new random value once per block of 441 samples. About one block in four plays at
        // full level and the rest at a quarter, which gives the uneven crackle.
        if (i % 441 == 0) x = x * 1664525u + 1013904223u;
        sizzle[i] *= ((x >> 24) & 3) == 0 ? 1.0f : 0.25f;   // crackles
    }
    S::Mix(buzz, sizzle);
    return FinishLoop("StunZapLoop", buzz, 0.1f, 0.7f);
}

AudioClipPtr MakeBuzzer() {
    Samples s = S::Tone(110, 0.55f, Wave::Square, 0.3f);
    // Detuned by 6.5 Hz against the first tone, so the two beat harshly.
    S::Mix(s, S::Tone(116.5f, 0.55f, Wave::Saw, 0.3f));
    S::LowPass(s, 1400);
    S::Envelope(s, 0.01f, 0.05f, 0.85f, 0.08f);
    return Finish("WrongBuzzer", s, 0.7f);
}

AudioClipPtr MakeDing() {
    Samples s = S::Partials(Hz(Note(G, 6)), 0.8f, {{1, 0.5f, 5}, {2.0f, 0.12f, 9}, {3.0f, 0.06f, 14}});
    // The second, higher note enters after 0.09 s while the first still rings, giving a rising
    // two-note chime.
    S::Mix(s, S::Partials(Hz(Note(C, 7)), 0.7f, {{1, 0.35f, 6}, {2.0f, 0.08f, 10}}), 0.09f);
    S::Envelope(s, 0.002f, 0, 1, 0.05f);
    return Finish("RightDing", s, 0.75f);
}

AudioClipPtr MakeQuestionAppear() {
    Samples pop = S::Sweep(320, 1250, 0.13f, Wave::Sine, 0.5f);
    S::Envelope(pop, 0.005f, 0.05f, 0.6f, 0.04f);
    Samples whoosh = BandPassed(S::Noise(0.25f, 0.3f, 121), 2200, 0.9f);
    S::Envelope(whoosh, 0.1f, 0.05f, 0.4f, 0.08f);
    S::Mix(pop, whoosh);
    S::Mix(pop, Mallet(Hz(Note(E, 6)), 0.25f, 0.25f, 10), 0.1f);
    return Finish("QuestionAppear", pop, 0.7f);
}

AudioClipPtr MakePaperWhoosh() {
    Samples s = S::Noise(0.35f, 0.6f, 131);
    BandPass f;
    for (size_t i = 0; i < s.size(); ++i) {
        // The centre climbs from 700 to 3200 Hz over the clip. Filtering in place works because
        // the filter keeps its own copy of the past inputs.
        if (i % 64 == 0) f.Tune(700 + 2500 * T(i) / 0.35f, 1.3f);
        s[i] = f.Step(s[i]);
    }
    S::Envelope(s, 0.12f, 0.1f, 0.5f, 0.12f);
    return Finish("PaperWhoosh", s, 0.6f);
}

AudioClipPtr MakePerfect() {
    Samples s;
    const int notes[] = {Note(C, 6), Note(E, 6), Note(G, 6), Note(C, 7)};
    for (int i = 0; i < 4; ++i) S::Mix(s, Mallet(Hz(notes[i]), 0.4f, 0.3f, 7), 0.06f * i);
    S::Mix(s, Sparkle(0.6f, 141, 0.12f), 0.2f);
    return Finish("Perfect", s, 0.75f);
}

AudioClipPtr MakeNotSharp() {
    // Two falling sweeps together make the drop in pitch that marks a failed try.
    Samples s = S::Sweep(220, 140, 0.3f, Wave::Triangle, 0.5f);
    S::Mix(s, S::Sweep(330, 200, 0.3f, Wave::Sine, 0.2f));
    S::Envelope(s, 0.003f, 0.08f, 0.4f, 0.15f);
    return Finish("NotSharp", s, 0.7f);
}

AudioClipPtr MakeWhistle() {
    const float seconds = 0.7f;
    size_t n = S::FramesFor(seconds);
    Samples s(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float hz = 2750 + 180 * std::sin(kTwoPi * 28 * T(i));   // the pea's trill
        phase += hz / kRate;
        // The phase is cut to its fraction before the cast to float; a growing phase would lose
        // precision and dull the tone.
        s[i] = 0.5f * std::sin(kTwoPi * static_cast<float>(phase - std::floor(phase)));
    }
    Samples breath = BandPassed(S::Noise(seconds, 0.3f, 151), 2800, 1.5f);
    S::Mix(s, breath);
    S::Envelope(s, 0.02f, 0.05f, 0.85f, 0.1f);
    return Finish("Whistle", s, 0.7f);
}

AudioClipPtr MakeStunShot() {
    Samples s = S::Sweep(1900, 280, 0.22f, Wave::Square, 0.35f);
    S::LowPass(s, 5000);
    S::Envelope(s, 0.002f, 0.05f, 0.6f, 0.08f);
    Samples crack = BandPassed(S::Noise(0.05f, 0.5f, 161), 4000, 1);
    S::Mix(s, crack);
    return Finish("StunShot", s, 0.75f);
}

AudioClipPtr MakeFootsteps() {
    Samples s = S::Silence(1.0f);
    for (int step = 0; step < 2; ++step) {
        Samples thump = S::Sweep(130, 55, 0.07f, Wave::Sine, 0.6f);
        S::Envelope(thump, 0.002f, 0.03f, 0.3f, 0.03f);
        Samples scuff = S::Noise(0.06f, 0.3f, 171 + step);
        S::LowPass(scuff, 1800);
        S::Decay(scuff, 40);
        S::Mix(thump, scuff);
        // Steps at 0.03 and 0.53 s lie half a clip apart, so the walk keeps an even pace across
        // the loop point.
        S::Mix(s, thump, 0.03f + step * 0.5f);
    }
    s.resize(S::FramesFor(1.0f));
    S::Normalize(s, 0.6f);
    return S::ToClip("FootstepsLoop", std::move(s));
}

AudioClipPtr MakeAim() {
    Samples s = S::Silence(1.0f);
    for (int i = 0; i < 4; ++i) {
        Samples beep = S::Tone(i % 2 ? 880 : 1046.5f, 0.09f, Wave::Triangle, 0.4f);
        S::Envelope(beep, 0.005f, 0.02f, 0.7f, 0.03f);
        S::Mix(s, beep, 0.02f + i * 0.25f);
    }
    Samples hum = S::Tone(220, 1.0f, Wave::Sine, 0.08f);
    S::Mix(s, hum);
    // Trims the buffer to exactly 1 s; FinishLoop then uses up 0.01 s for its cross-fade, which
    // gives the length AimLoop announces.
    s.resize(S::FramesFor(1.0f));
    return FinishLoop("AimLoop", s, 0.01f, 0.6f);
}

}  // namespace

// The pattern of the functions below: the static is set up on the first call and later calls
// return the same clip, while the maker passed to Deferred runs only when the sound is needed.
AudioClipPtr SchoolBellSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("SchoolBell", [] { return MakeBell(); });
    return clip;
}
AudioClipPtr ButtonClickSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("ButtonClick", [] { return MakeClick(); });
    return clip;
}
AudioClipPtr ConfirmSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("Confirm", [] { return MakeConfirm(); });
    return clip;
}
AudioClipPtr MaleHurraySound() {
    // Base pitch 135 Hz with unscaled resonances; the female voice uses 250 Hz and resonances 18
    // percent higher.
    static const AudioClipPtr clip = AudioClip::Deferred("MaleHurray", [] { return MakeHurray("MaleHurray", 135, 1.0f, 181); });
    return clip;
}
AudioClipPtr FemaleHurraySound() {
    static const AudioClipPtr clip = AudioClip::Deferred("FemaleHurray", [] { return MakeHurray("FemaleHurray", 250, 1.18f, 191); });
    return clip;
}
AudioClipPtr FanfareSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("Fanfare", [] { return MakeFanfare(); });
    return clip;
}
AudioClipPtr NewLevelSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("NewLevel", [] { return MakeNewLevel(); });
    return clip;
}
AudioClipPtr UnlockSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("Unlock", [] { return MakeUnlock(); });
    return clip;
}
AudioClipPtr ScrollTickLoop() {
    // The last argument states the length in frames before anything is synthesised, so it must
    // match what the maker produces.
    static const AudioClipPtr clip = AudioClip::Deferred("ScrollTickLoop", [] { return MakeScrollTick(); }, S::FramesFor(0.5f));
    return clip;
}
AudioClipPtr LevelCompleteGoodSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("LevelCompleteGood", [] { return MakeLevelComplete(false); });
    return clip;
}
AudioClipPtr LevelCompletePerfectSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("LevelCompletePerfect", [] { return MakeLevelComplete(true); });
    return clip;
}
AudioClipPtr MusicLoop() {
    static const AudioClipPtr clip = AudioClip::Deferred("Music", [] { return MakeMusic(); }, S::FramesFor(16.0f));
    return clip;
}
AudioClipPtr RightDingSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("RightDing", [] { return MakeDing(); });
    return clip;
}
AudioClipPtr WrongBuzzerSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("WrongBuzzer", [] { return MakeBuzzer(); });
    return clip;
}
AudioClipPtr KidsClapSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("KidsClap", [] { return Finish("KidsClap", Applause(1.8f, 70, 201, 0.5f)); });
    return clip;
}
AudioClipPtr QuestionAppearSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("QuestionAppear", [] { return MakeQuestionAppear(); });
    return clip;
}
AudioClipPtr PaperWhooshSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("PaperWhoosh", [] { return MakePaperWhoosh(); });
    return clip;
}
AudioClipPtr PerfectSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("Perfect", [] { return MakePerfect(); });
    return clip;
}
AudioClipPtr NotSharpSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("NotSharp", [] { return MakeNotSharp(); });
    return clip;
}
AudioClipPtr WhistleSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("Whistle", [] { return MakeWhistle(); });
    return clip;
}
AudioClipPtr StunShotSound() {
    static const AudioClipPtr clip = AudioClip::Deferred("StunShot", [] { return MakeStunShot(); });
    return clip;
}
AudioClipPtr StunZapLoop() {
    static const AudioClipPtr clip = AudioClip::Deferred("StunZapLoop", [] { return MakeZap(); });
    return clip;
}
AudioClipPtr SprayHissLoop() {
    static const AudioClipPtr clip = AudioClip::Deferred("SprayHissLoop", [] { return MakeSpray(); });
    return clip;
}
AudioClipPtr PencilSharpenerLoop() {
    static const AudioClipPtr clip = AudioClip::Deferred("PencilSharpenerLoop", [] { return MakeSharpener(); });
    return clip;
}
AudioClipPtr FootstepsLoop() {
    static const AudioClipPtr clip = AudioClip::Deferred("FootstepsLoop", [] { return MakeFootsteps(); }, S::FramesFor(1.0f));
    return clip;
}
AudioClipPtr AimLoop() {
    // One second less the 0.01 s cross-fade; change it together with MakeAim.
    static const AudioClipPtr clip = AudioClip::Deferred("AimLoop", [] { return MakeAim(); },
                                                           S::FramesFor(1.0f) - S::FramesFor(0.01f));
    return clip;
}

// Listing the clips only creates their deferred handles and does not synthesise them. A new sound
// must be added here by hand to be included.
std::vector<std::pair<std::string, AudioClipPtr>> AllGameSounds() {
    return {{"SchoolBell", SchoolBellSound()},
            {"ButtonClick", ButtonClickSound()},
            {"Confirm", ConfirmSound()},
            {"MaleHurray", MaleHurraySound()},
            {"FemaleHurray", FemaleHurraySound()},
            {"Fanfare", FanfareSound()},
            {"NewLevel", NewLevelSound()},
            {"Unlock", UnlockSound()},
            {"ScrollTickLoop", ScrollTickLoop()},
            {"LevelCompleteGood", LevelCompleteGoodSound()},
            {"LevelCompletePerfect", LevelCompletePerfectSound()},
            {"Music", MusicLoop()},
            {"RightDing", RightDingSound()},
            {"WrongBuzzer", WrongBuzzerSound()},
            {"KidsClap", KidsClapSound()},
            {"QuestionAppear", QuestionAppearSound()},
            {"PaperWhoosh", PaperWhooshSound()},
            {"Perfect", PerfectSound()},
            {"NotSharp", NotSharpSound()},
            {"Whistle", WhistleSound()},
            {"StunShot", StunShotSound()},
            {"StunZapLoop", StunZapLoop()},
            {"SprayHissLoop", SprayHissLoop()},
            {"PencilSharpenerLoop", PencilSharpenerLoop()},
            {"FootstepsLoop", FootstepsLoop()},
            {"AimLoop", AimLoop()}};
}

const GameSounds& GameSounds::Get() {
    // The fields are filled by position, so the order here must follow their declaration; two
    // clips swapped would still compile.
    static const GameSounds sounds{ButtonClickSound(), SchoolBellSound(), MaleHurraySound(),
                                   FanfareSound(),     LevelCompleteGoodSound(), MusicLoop()};
    return sounds;
}

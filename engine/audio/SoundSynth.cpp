/*
 * Builds sound effects as float buffers: generators fill a buffer, shapers change it in place, and
 * ToClip turns it into a clip. Apart from Samples there is no shared state, so the same arguments
 * give the same sound. FramesFor converts seconds to samples for the generators, Mix and
 * MakeLoopable, which keeps their lengths in step. Values may pass 1 while sounds are being shaped
 * and mixed, because only ToClip clamps them; call Normalize before it to keep the peaks.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
// Recurrences (a rotation, a growth factor a sample) replace a maths call a sample; they
// are reset from the exact value this often, so rounding never builds up.
constexpr size_t kExactEvery = 1024;

// Subtracting the floor wraps any phase into one cycle, 0 up to 1, so callers may let the phase
// grow.
float WaveAt(Wave w, double phase) {   // phase in cycles
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
        // Rises for half a cycle and falls for the other: p = 0 gives -1, 0.25 gives 0, 0.5 gives
        // 1 and 0.75 gives 0 again.
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw: return static_cast<float>(2 * p - 1);
    }
    return 0;
}
}  // namespace

size_t SoundSynth::FramesFor(float seconds, int rate) {
    // Rounds to the nearest sample: 0.03 s at 44100 is 1323. Zero or negative seconds give no
    // samples.
    return seconds > 0 ? static_cast<size_t>(std::lround(static_cast<double>(seconds) * std::max(1, rate))) : 0;
}

SoundSynth::Samples SoundSynth::Silence(float seconds, int rate) { return Samples(FramesFor(seconds, rate), 0.0f); }

SoundSynth::Samples SoundSynth::Tone(float frequency, float seconds, Wave wave, float amplitude, int rate) {
    // With equal ends a sine takes the steady path in Sweep, and the other waves get a growth
    // factor of 1.
    return Sweep(frequency, frequency, seconds, wave, amplitude, rate);
}

SoundSynth::Samples SoundSynth::Sweep(float fromHz, float toHz, float seconds, Wave wave, float amplitude, int rate) {
    size_t n = FramesFor(seconds, rate);
    Samples out(n);
    // The glide divides by f0 and raises f1 / f0 to a power, so both pitches must stay above zero.
    double f0 = std::max(1e-3f, fromHz), f1 = std::max(1e-3f, toHz);
    if (wave == Wave::Sine && f0 == f1) {
        // A steady sine: a point turning by the same angle every sample.
        double w = kTwoPi * f0 / rate, cw = std::cos(w), sw = std::sin(w), c = 1, s = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i % kExactEvery == 0) {
                double p = static_cast<double>(i) * f0 / rate;
                // Dropping whole cycles keeps the angle small, so precision does not fade late in
                // a long tone.
                p -= std::floor(p);
                c = std::cos(kTwoPi * p), s = std::sin(kTwoPi * p);
            }
            out[i] = amplitude * static_cast<float>(s);
            // The new cosine waits in nc because the sine on the next line still needs the old c.
            double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
        return out;
    }
    // The pitch grows by the same factor every sample.
    double step = n > 1 ? std::pow(f1 / f0, 1.0 / static_cast<double>(n - 1)) : 1, f = f0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // Position i / (n - 1) reaches exactly 1 on the last sample. Halfway from 400 to 800 Hz
        // the pitch is 400 x sqrt(2), about 566 Hz.
        if (i % kExactEvery == 0) f = f0 * std::pow(f1 / f0, n > 1 ? static_cast<double>(i) / (n - 1) : 0);
        out[i] = amplitude * WaveAt(wave, phase);
        // Phase is summed step by step, so a change of pitch bends the wave without a jump in it.
        phase += f / rate;
        f *= step;
    }
    return out;
}

SoundSynth::Samples SoundSynth::Noise(float seconds, float amplitude, uint32_t seed, int rate) {
    size_t n = FramesFor(seconds, rate);
    Samples out(n);
    // These shifts and xors turn 0 into 0 for ever, so a zero seed is replaced.
    uint32_t x = seed ? seed : 0x9E3779B9u;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Dividing by 2^31 maps the 32-bit value to 0..2, and subtracting 1 centres it on zero.
        out[i] = amplitude * (static_cast<float>(x) / 2147483648.0f - 1.0f);
    }
    return out;
}

SoundSynth::Samples SoundSynth::Partials(float fundamental, float seconds, const std::vector<Partial>& partials,
                                         int rate) {
    size_t n = FramesFor(seconds, rate);
    Samples out(n, 0.0f);
    for (const Partial& p : partials) {
        double f = fundamental * p.ratio;
        // amplitude x e^(-decay t) x sin(2 pi f t) is the imaginary part of a point that
        // turns and shrinks by the same factor every sample.
        double shrink = std::exp(-p.decay / static_cast<double>(rate)), w = kTwoPi * f / rate;
        double kr = shrink * std::cos(w), ki = shrink * std::sin(w), zr = 0, zi = 0;
        for (size_t i = 0; i < n; ++i) {
            // True at i = 0 too, so this also sets each partial's starting point.
            if (i % kExactEvery == 0) {
                double t = static_cast<double>(i) / rate, m = p.amplitude * std::exp(-p.decay * t);
                double cycles = f * t;
                cycles -= std::floor(cycles);
                zr = m * std::cos(kTwoPi * cycles), zi = m * std::sin(kTwoPi * cycles);
            }
            out[i] += static_cast<float>(zi);
            double nr = zr * kr - zi * ki;
            zi = zr * ki + zi * kr;
            zr = nr;
        }
    }
    return out;
}

void SoundSynth::Envelope(Samples& s, float attack, float decay, float sustainLevel, float release, int rate) {
    size_t n = s.size();
    if (n == 0) return;
    double a = std::max(0.0f, attack) * rate, d = std::max(0.0f, decay) * rate, r = std::max(0.0f, release) * rate;
    double total = a + d + r;
    if (total > n) {   // squeeze the phases into a short buffer
        // Scales all phases alike: 10, 20 and 30 ms in a 30 ms buffer become 5, 10 and 15 ms.
        double k = n / total;
        a *= k, d *= k, r *= k;
    }
    double releaseStart = n - r;
    for (size_t i = 0; i < n; ++i) {
        double x = static_cast<double>(i);
        double g;
        // A zero-length attack never enters this branch, so there is no division by zero; the
        // decay branch works the same way.
        if (x < a) g = x / a;
        else if (x < a + d) g = 1 + (sustainLevel - 1) * (x - a) / d;
        else g = sustainLevel;
        if (x >= releaseStart && r > 0) {
            double level = releaseStart < a ? releaseStart / std::max(a, 1.0)
                           : releaseStart < a + d ? 1 + (sustainLevel - 1) * (releaseStart - a) / std::max(d, 1.0)
                                                  : sustainLevel;
            // Fades linearly from the level held when the release starts. With r = 10 the last
            // sample gets a tenth of that level.
            g = std::min(g, level * (1 - (x - releaseStart) / r));
        }
        s[i] *= static_cast<float>(std::max(0.0, g));
    }
}

void SoundSynth::Decay(Samples& s, float perSecond, int rate) {
    // The fade per second is e^-perSecond: a value of 3 leaves about 5% after one second.
    double factor = std::exp(-perSecond / static_cast<double>(rate)), g = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % kExactEvery == 0) g = std::exp(-perSecond * static_cast<double>(i) / rate);
        s[i] *= static_cast<float>(g);
        g *= factor;
    }
}

void SoundSynth::Gain(Samples& s, float gain) {
    for (float& v : s) v *= gain;
}

void SoundSynth::LowPass(Samples& s, float cutoffHz, int rate) {
    if (s.empty() || cutoffHz <= 0) return;
    double rc = 1.0 / (kTwoPi * cutoffHz), dt = 1.0 / rate;
    // The share of the gap to the input closed each sample: 1000 Hz at 44100 gives about 0.125,
    // and a lower cutoff gives less.
    float alpha = static_cast<float>(dt / (rc + dt));
    float y = s[0] * alpha;
    for (float& v : s) {
        y += alpha * (v - y);
        v = y;
    }
}

void SoundSynth::Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent buffer is left alone, since its peak would be a division by zero.
    if (m > 1e-9f) Gain(s, peak / m);
}

void SoundSynth::Mix(Samples& into, const Samples& other, float offsetSeconds, float gain, int rate) {
    size_t off = FramesFor(offsetSeconds, rate);
    // Growth is filled with silence, so a sound placed past the end leaves a quiet gap before it.
    if (into.size() < off + other.size()) into.resize(off + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i) into[off + i] += other[i] * gain;
}

SoundSynth::Samples SoundSynth::Concat(const std::vector<Samples>& parts) {
    Samples out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void SoundSynth::MakeLoopable(Samples& s, float crossfadeSeconds, int rate) {
    // Capped at half the buffer so that head and tail never overlap.
    size_t f = std::min(FramesFor(crossfadeSeconds, rate), s.size() / 2);
    if (f == 0) return;
    size_t n = s.size();
    // The tail fades into the head, then is cut, so the last sample leads into the first.
    for (size_t i = 0; i < f; ++i) {
        // At i = 0 the weight is 0, so the first sample becomes the old s[n - f], which followed
        // the sample that is now last.
        float w = static_cast<float>(i) / f;
        s[i] = s[i] * w + s[n - f + i] * (1 - w);
    }
    // The loop comes out shorter by the crossfade: 1 s with 0.1 s blended keeps 39690 of 44100
    // samples.
    s.resize(n - f);
}

float SoundSynth::NoteFrequency(int semitonesFromA4) {
    // Twelve semitones double the pitch; 3 gives about 523.25 Hz.
    return static_cast<float>(440.0 * std::pow(2.0, semitonesFromA4 / 12.0));
}

AudioClipPtr SoundSynth::ToClip(std::string name, Samples samples, int rate) {
    for (float& v : samples) v = std::clamp(v, -1.0f, 1.0f);
    return AudioClip::Create(std::move(name), std::move(samples), 1, rate);
}

/*
 * Synthesises the task's two clips from noise and tones, each built on first request and then
 * shared by later callers.
 */
#include "tasks/EraseTheBlackboard/EraseTheBlackboardSounds.h"

#include <cmath>

#include "engine/audio/SoundSynth.h"

namespace {
using S = SoundSynth;

AudioClipPtr MakeRub() {
    const float seconds = 1.0f;
    S::Samples rub = S::Noise(seconds, 0.6f, 151);
    S::LowPass(rub, 1800);
    S::Samples grit = S::Noise(seconds, 0.3f, 153);
    // LowPass works in place, so it gets a copy; subtracting that from the original leaves the
    // part above the cutoff.
    S::Samples low = grit;
    S::LowPass(low, 3500);
    for (size_t i = 0; i < grit.size(); ++i) grit[i] -= low[i];   // only the hiss of the chalk dust
    S::Mix(rub, grit);
    // Two strokes a second: each swells and fades as the duster goes one way, then back.
    for (size_t i = 0; i < rub.size(); ++i) {
        float t = static_cast<float>(i) / S::kRate;
        float stroke = std::sin(3.14159265f * 2 * t);
        // The squared sine peaks twice per cycle: gain is 0.25 at 0 s, 1 at 0.25 s and 0.25 again
        // at 0.5 s. Whole cycles fit the second, so the loop's ends match in loudness.
        rub[i] *= 0.25f + 0.75f * stroke * stroke;
    }
    S::MakeLoopable(rub, 0.08f);
    S::Normalize(rub, 0.55f);
    return S::ToClip("DusterRubLoop", std::move(rub));
}

AudioClipPtr MakeReady() {
    S::Samples s = S::Partials(S::NoteFrequency(7), 0.5f, {{1, 0.5f, 5}, {2, 0.15f, 9}, {3, 0.08f, 12}});
    S::Mix(s, S::Partials(S::NoteFrequency(12), 0.8f, {{1, 0.5f, 4}, {2, 0.15f, 8}, {3, 0.08f, 11}}), 0.14f);
    S::Envelope(s, 0.005f, 0.1f, 0.8f, 0.2f);
    S::Normalize(s, 0.8f);
    return S::ToClip("BoardReady", std::move(s));
}
}  // namespace

AudioClipPtr DusterRubLoop() {
    static const AudioClipPtr clip = MakeRub();
    return clip;
}
AudioClipPtr BoardReadySound() {
    static const AudioClipPtr clip = MakeReady();
    return clip;
}

#include "content/GameSounds.h"

#include "engine/audio/SoundSynth.h"

namespace {
using S = SoundSynth;

S::Samples Note(int semitone, float seconds, Wave wave, float amp) {
    S::Samples s = S::Tone(S::NoteFrequency(semitone), seconds, wave, amp);
    S::Envelope(s, 0.01f, 0.08f, 0.6f, 0.05f);
    return s;
}

AudioClipPtr MakeClick() {
    auto s = S::Tone(1800, 0.035f, Wave::Square, 0.35f);
    S::Envelope(s, 0.001f, 0.02f, 0, 0.01f);
    return S::ToClip("Click", s);
}

AudioClipPtr MakeBell() {
    // A struck bell: inharmonic partials, rung twice.
    std::vector<S::Partial> partials{{1, 0.5f, 2.5f}, {2.76f, 0.25f, 4}, {5.4f, 0.12f, 6}, {8.9f, 0.06f, 9}};
    auto strike = S::Partials(880, 1.2f, partials);
    S::Samples s;
    S::Mix(s, strike, 0);
    S::Mix(s, strike, 0.35f, 0.8f);
    S::Normalize(s, 0.8f);
    return S::ToClip("Bell", s);
}

AudioClipPtr MakeCheer() {
    auto crowd = S::Noise(1.4f, 0.6f, 7);
    S::LowPass(crowd, 2500);
    S::Envelope(crowd, 0.15f, 0.3f, 0.7f, 0.5f);
    auto whoop = S::Sweep(500, 1100, 0.5f, Wave::Triangle, 0.3f);
    S::Envelope(whoop, 0.02f, 0.1f, 0.7f, 0.15f);
    S::Mix(crowd, whoop, 0.1f);
    S::Mix(crowd, whoop, 0.55f, 0.7f);
    S::Normalize(crowd, 0.8f);
    return S::ToClip("Cheer", crowd);
}

AudioClipPtr MakeFanfare() {
    S::Samples s;
    const int notes[] = {3, 7, 10, 15};   // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) S::Mix(s, Note(notes[i], i == 3 ? 0.6f : 0.16f, Wave::Square, 0.25f), 0.14f * i);
    S::Normalize(s, 0.8f);
    return S::ToClip("Fanfare", s);
}

AudioClipPtr MakeLevelComplete() {
    S::Samples s;
    const int notes[] = {-2, 3, 7, 12};
    for (int i = 0; i < 4; ++i) S::Mix(s, Note(notes[i], 0.3f, Wave::Triangle, 0.4f), 0.1f * i);
    S::Normalize(s, 0.8f);
    return S::ToClip("LevelComplete", s);
}

AudioClipPtr MakeMusic() {
    // Eight bars of a light school-day tune over a walking bass, made to loop.
    const float beat = 0.3f;
    const int melody[] = {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 5,
                          3, 5, 7, 8, 10, 8, 7, 5, 3, 7, 5, 2, 3, 3, 3, 3};
    const int bass[] = {-21, -14, -16, -14, -19, -12, -16, -12};
    S::Samples s;
    for (int i = 0; i < 32; ++i) S::Mix(s, Note(melody[i], beat * 0.9f, Wave::Triangle, 0.22f), beat * i);
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k) S::Mix(s, Note(bass[b], beat * 0.8f, Wave::Sine, 0.3f), beat * (4 * b + k));
    S::Mix(s, S::Silence(beat * 32 + 0.2f), 0);
    S::MakeLoopable(s, 0.1f);
    S::Normalize(s, 0.6f);
    return S::ToClip("Music", s);
}
}  // namespace

const GameSounds& GameSounds::Get() {
    static const GameSounds sounds{MakeClick(), MakeBell(), MakeCheer(), MakeFanfare(), MakeLevelComplete(), MakeMusic()};
    return sounds;
}

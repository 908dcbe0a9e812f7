#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

// The game's sounds, synthesised in code the first time each is asked for and kept for
// the rest of the run. Mono, 44.1 kHz, peaks at or below 0.9. Loops (names ending in
// Loop) repeat seamlessly; the music also starts and ends at silence.

// Menus and the level base.
AudioClipPtr SchoolBellSound();             // an electric school bell ringing, 2.4 s
AudioClipPtr ButtonClickSound();            // a short soft click
AudioClipPtr ConfirmSound();                // two rising notes
AudioClipPtr MaleHurraySound();             // "hooray!" in a man's voice over a chord and a small crowd
AudioClipPtr FemaleHurraySound();           // the same in a woman's voice
AudioClipPtr FanfareSound();                // the best-offer brass flourish
AudioClipPtr NewLevelSound();               // a bright rising arpeggio
AudioClipPtr UnlockSound();                 // a magic chime with a whoosh
AudioClipPtr ScrollTickLoop();              // ticks of a scrolling list, 0.5 s loop
AudioClipPtr LevelCompleteGoodSound();      // a happy jingle
AudioClipPtr LevelCompletePerfectSound();   // a longer jingle with sparkles and applause
AudioClipPtr MusicLoop();                   // 16 s: eight bars of a light melody over chords

// Tasks.
AudioClipPtr RightDingSound();              // a correct choice
AudioClipPtr WrongBuzzerSound();            // a wrong choice
AudioClipPtr KidsClapSound();               // a class clapping
AudioClipPtr QuestionAppearSound();         // a pop as a question banner appears
AudioClipPtr PaperWhooshSound();            // a sheet flying up
AudioClipPtr PerfectSound();                // a sparkle (a perfect sheet or pencil)
AudioClipPtr NotSharpSound();               // a dull bonk (a bad result)
AudioClipPtr WhistleSound();                // a referee's whistle (a cheater caught, a fight ended)
AudioClipPtr StunShotSound();               // the stun gun's shot
AudioClipPtr StunZapLoop();                 // the electric shock, 0.8 s loop
AudioClipPtr SprayHissLoop();               // the fire extinguisher, 1 s loop
AudioClipPtr PencilSharpenerLoop();         // the grinding sharpener, 1 s loop
AudioClipPtr FootstepsLoop();               // two steps, 1 s loop
AudioClipPtr AimLoop();                     // tense beeps while a cheater is watched, 1 s loop

// Every sound with its name, for checks and a sound board.
std::vector<std::pair<std::string, AudioClipPtr>> AllGameSounds();

// The clips the sound player, the menus and the level base pick by field, drawn from the
// functions above.
struct GameSounds {
    AudioClipPtr click;           // ButtonClickSound
    AudioClipPtr bell;            // SchoolBellSound
    AudioClipPtr cheer;           // MaleHurraySound
    AudioClipPtr fanfare;         // FanfareSound
    AudioClipPtr levelComplete;   // LevelCompleteGoodSound
    AudioClipPtr music;           // MusicLoop
    static const GameSounds& Get();
};

#pragma once
#include "engine/audio/AudioClip.h"

// The marking task's own sounds, synthesised once. Mono, 44.1 kHz, short, so every box
// answers at once.
AudioClipPtr MarkerSqueakSound();   // a felt marker starting a line, 0.18 s
AudioClipPtr TickMarkSound();       // a bright two-note "ding-ding" for a tick
AudioClipPtr CrossMarkSound();      // a low soft "bup" for a cross
AudioClipPtr BadMarkingSound();     // a falling "wah-wah" when a sheet is marked wrong

#pragma once
#include "engine/audio/AudioClip.h"

// The board task's own sounds, synthesised once.
AudioClipPtr DusterRubLoop();     // felt rubbing on slate, back and forth, 1 s loop
AudioClipPtr BoardReadySound();   // a bright two-note chime: the board is clean

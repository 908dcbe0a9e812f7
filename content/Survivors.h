#pragma once

// Builds the objects that live for the whole run, each only when it is not there yet: the
// fade overlay, the sound player, the settings panel and the ad facade. The splash scene
// calls it; so does the game scene, so that it also runs when loaded on its own (tests).
void EnsureSurvivors();

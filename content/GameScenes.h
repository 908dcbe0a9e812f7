#pragma once

// Registers the game's scenes in build order: the splash (index 0), then the game (1).
void RegisterGameScenes();

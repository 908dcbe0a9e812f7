#pragma once
#include "game/LevelValues.h"

// The tuning record of a find-the-cheater slot (assets/data/levels/cheater_*.json): how many
// cheaters the teacher must catch. The reader keeps it within 1..the class's seats.
class FindTheCheaterLevelValues : public LevelValues {
public:
    int numOfCheaters = 1;
};

#pragma once
#include <string>
#include <vector>

#include "game/LevelValues.h"

// The tuning record of an erase-the-blackboard slot (assets/data/levels/board_*.json): the
// chalk writing the board starts with, as lines of the lesson and a small drawing beside
// them.
class EraseTheBoardLevelValues : public LevelValues {
public:
    std::vector<std::string> lines;   // top to bottom; capitals, digits, spaces and + - = ? ! . $
    std::string drawing;              // one of ChalkWriting::Drawings(), or "" for none
};

#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Template.h"
#include "game/LevelValues.h"

Template EraseTheBlackboardLevelTemplate();
// Reads a board record: {"lines": ["THE WATER CYCLE", ...], "drawing": "globe"}.
LevelValuesPtr ParseEraseTheBoardValues(const nlohmann::json& record, std::string& error);

#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Template.h"
#include "game/LevelValues.h"

class Object;

// The find-the-cheater level template: an exam class of kFindTheCheaterSeats seats on the
// room's first three rows (each with its detect collider, leaning towards the neighbours
// it has), the intro shot and the standing view with its look-around, the reticle with
// the catch meter round it, the start button, the task banner, the catch badge, the aim
// loop and the task's sounds.
inline constexpr int kFindTheCheaterSeats = 9;

void BuildFindTheCheaterLevel(Object& root);
Template FindTheCheaterLevelTemplate();

// Reads a find-the-cheater tuning record: { "numOfCheaters": 3 }. Returns null with
// `error` saying what to mend unless numOfCheaters is a whole number from 1 to
// kFindTheCheaterSeats (every catch sends a student out, and the pay is shared by it).
LevelValuesPtr ParseFindTheCheaterValues(const nlohmann::json& record, std::string& error);

#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Day.h"

// Reads assets/data/schedule.json:
//   { "days": [ { "classes": [ { "name": "Maths", "room": 0, "minPay": 10, "maxPay": 20, "onAd": false } ],
//                 "levels":  [ { "level": "AskTheClassLevel", "values": "levels/ask_maths_1.json",
//                                "tutorial": true } ] } ] }
// and every tuning record it names. Every fault is reported with the file, the day, the
// slot and the field, and how to mend it; a schedule with any fault is not used.
struct ScheduleCatalog {
    // A level template by its name in the file, or none.
    std::function<std::optional<LevelTemplate>(std::string_view name)> findLevel;
    std::function<std::vector<std::string>()> levelNames;   // for the hint in messages
    // Parses a tuning record for a task kind; returns null with `error` set on a fault.
    std::function<LevelValuesPtr(LevelType type, const nlohmann::json& record, std::string& error)> parseValues;
    int roomCount = 0;
};

struct ScheduleResult {
    std::vector<Day> days;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

ScheduleResult LoadSchedule(const std::filesystem::path& file, const ScheduleCatalog& catalog);
ScheduleResult ParseSchedule(const nlohmann::json& root, const std::string& fileName,
                             const std::filesystem::path& dataDir, const ScheduleCatalog& catalog);

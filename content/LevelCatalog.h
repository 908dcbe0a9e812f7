#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/ScheduleLoader.h"
#include "game/Day.h"

// The level templates the schedule may name, and the readers of their tuning records.
// The tasks fill it from their one list (RegisterTasks in tasks/TaskList.h).
class LevelCatalog {
public:
    // Reads one tuning record; returns null with `error` saying what to mend.
    using ValuesParser = std::function<LevelValuesPtr(const nlohmann::json& record, std::string& error)>;

    static void Register(const std::string& name, LevelTemplate level);
    static void RegisterValues(LevelType type, ValuesParser parser);

    static std::optional<LevelTemplate> Find(std::string_view name);
    static std::vector<std::string> Names();
    // What the schedule loader needs, for `roomCount` rooms.
    static ScheduleCatalog ForSchedule(int roomCount);
};

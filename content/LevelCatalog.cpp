/*
 * Keeps two process-wide tables, one of level templates by name and one of tuning-record readers
 * by level type, and lends them to the schedule loader as callbacks. The callbacks look in the
 * tables when called, so an entry registered after ForSchedule is still found.
 */
#include "content/LevelCatalog.h"

#include <map>

#include <nlohmann/json.hpp>


namespace {
// The function-local static is built on first use, so registering cannot run ahead of it. The
// transparent std::less<> lets Find search by string_view without building a string.
std::map<std::string, LevelTemplate, std::less<>>& Levels() {
    static std::map<std::string, LevelTemplate, std::less<>> levels;
    return levels;
}
std::map<LevelType, LevelCatalog::ValuesParser>& Parsers() {
    static std::map<LevelType, LevelCatalog::ValuesParser> parsers;
    return parsers;
}
}  // namespace

// A second registration under the same name replaces the first.
void LevelCatalog::Register(const std::string& name, LevelTemplate level) { Levels()[name] = std::move(level); }

void LevelCatalog::RegisterValues(LevelType type, ValuesParser parser) { Parsers()[type] = std::move(parser); }

std::optional<LevelTemplate> LevelCatalog::Find(std::string_view name) {
    auto it = Levels().find(name);
    if (it == Levels().end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> LevelCatalog::Names() {
    std::vector<std::string> names;
    for (auto& [name, _] : Levels()) names.push_back(name);
    return names;
}

ScheduleCatalog LevelCatalog::ForSchedule(int roomCount) {
    ScheduleCatalog c;
    c.roomCount = roomCount;
    c.findLevel = [](std::string_view name) { return Find(name); };
    c.levelNames = [] { return Names(); };
    c.parseValues = [](LevelType type, const nlohmann::json& record, std::string& error) -> LevelValuesPtr {
        auto it = Parsers().find(type);
        // An empty parser counts as unregistered, since calling it would throw.
        if (it == Parsers().end() || !it->second) {
            error = "no tuning records are read for " + std::string(LevelTypeName(type)) +
                    " levels yet; remove \"values\" from this slot";
            return nullptr;
        }
        return it->second(record, error);
    };
    return c;
}

#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// The state dump for automation and bug reports: stored values, the scene tree with what a
// player sees of each object (active flags, world and screen positions, each component's
// enabled flag, label texts, colours, fill amounts, interactable controls), the log lines,
// and any section a module adds (the running level, analytics events sent...).
class StateDump {
public:
    using Section = std::function<nlohmann::json()>;
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    static nlohmann::json Build();
    static bool WriteFile(const std::string& path, std::string& error);
};

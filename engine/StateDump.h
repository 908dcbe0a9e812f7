#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// The state dump for automation and bug reports: stored values, the scene tree with
// active flags and component types, the log lines, and any section a module adds
// (the running level, analytics events sent...).
class StateDump {
public:
    using Section = std::function<nlohmann::json()>;
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    static nlohmann::json Build();
    static bool WriteFile(const std::string& path, std::string& error);
};

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Guards for JSON read from files and the network: size and nesting are checked on the
// raw text before parsing, and parse errors are reported by position only, because the
// parser's own message quotes the input (which may hold keys that must not reach the log).
class JsonLimits {
public:
    // Deepest nesting of arrays and objects in `text` (strings are skipped); 0 for scalars.
    static int Depth(std::string_view text);
    static int Depth(const nlohmann::ordered_json& value);

    struct Parsed {
        std::optional<nlohmann::ordered_json> value;
        std::string error;  // empty on success; never quotes the input
    };
    static Parsed Parse(std::string_view text, size_t maxBytes, int maxDepth);

    // Reads a whole file of at most `maxBytes`; nullopt when missing, unreadable or too big
    // (`tooBig` tells which).
    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, bool* tooBig = nullptr);
};

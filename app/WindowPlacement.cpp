/*
 * Stores the window's place as a small JSON object and reads it back, treating anything malformed
 * as no saved place.
 */
#include "app/WindowPlacement.h"

#include <fstream>
#include <nlohmann/json.hpp>

using nlohmann::json;

std::optional<WindowPlace> WindowPlacement::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // With exceptions turned off, bad JSON yields a discarded value, which fails the object test
    // below.
    json j = json::parse(in, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WindowPlace p;
    // Accepts only JSON integers: a missing key, "800" or 800.5 makes the whole place invalid.
    auto whole = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    if (!whole("x", p.x) || !whole("y", p.y) || !whole("width", p.width) || !whole("height", p.height))
        return std::nullopt;
    // Same bounds as --size: a hand-edited or damaged file never opens a useless window.
    if (p.width < 100 || p.height < 100 || p.width > 8192 || p.height > 8192) return std::nullopt;
    // Optional, unlike the four numbers: without a boolean here p keeps its default.
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
    return p;
}

bool WindowPlacement::Save(const std::filesystem::path& file, const WindowPlace& place) {
    // Tested before the file is opened, since opening truncates it; a refused place leaves the
    // previous one intact.
    if (place.width <= 0 || place.height <= 0) return false;
    json j = {{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height},
              {"fullscreen", place.fullscreen}};
    std::ofstream out(file, std::ios::trunc);
    out << j.dump(2) << "\n";
    return static_cast<bool>(out);
}

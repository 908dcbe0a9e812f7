#pragma once
#include <filesystem>
#include <optional>

#include "platform/GameWindow.h"

// The window's place between runs, kept as window.json in the data folder.
class WindowPlacement {
public:
    // None when the file is missing or does not hold a sensible place.
    static std::optional<WindowPlace> Load(const std::filesystem::path& file);
    static bool Save(const std::filesystem::path& file, const WindowPlace& place);
};

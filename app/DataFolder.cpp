#include "app/DataFolder.h"

#include <cstdlib>

std::filesystem::path ResolveDataFolder(const std::string& override) {
    if (!override.empty()) return std::filesystem::absolute(override);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "class-act";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "class-act";
    return std::filesystem::current_path() / "class-act-data";
}

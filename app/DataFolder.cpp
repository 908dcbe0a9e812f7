/*
 * Picks the two folders to write to from the override or the environment, and creates neither of
 * them.
 */
#include "app/DataFolder.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {
// $variable/class-act when it is an absolute path, else ~/fallback/class-act.
fs::path XdgFolder(const char* variable, const char* fallback) {
    // The tests run left to right, so fs::path never gets a null pointer from an unset variable.
    if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute()) return fs::path(v) / "class-act";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / fallback / "class-act";
    return fs::current_path() / "class-act-data";
}
}  // namespace

DataFolders ResolveDataFolders(const std::string& override) {
    if (!override.empty()) {
        // Made absolute now, so a later change of working directory cannot move it.
        fs::path one = fs::absolute(override);
        return {one, one};
    }
    return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_STATE_HOME", ".local/state")};
}

/*
 * Finds the asset folder by testing candidate folders for one known file, data/schedule.json.
 * Resolve reports failure through its error text and stores nothing, while Root always yields a
 * path and remembers it until Set replaces it.
 */
#include "engine/AssetFolder.h"

#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& Chosen() {
    static std::optional<fs::path> chosen;
    return chosen;
}

fs::path RunningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // On failure the path is empty, which makes Candidates leave out the places derived from the
    // executable.
    return ec ? fs::path() : exe;
}
}  // namespace

std::vector<fs::path> AssetFolder::Candidates(const fs::path& executable) {
    std::vector<fs::path> out;
    if (!executable.empty()) {
        fs::path dir = executable.parent_path();
        out.push_back(dir / "assets");
        // For /opt/game/bin/app this gives /opt/game/share/class-act.
        out.push_back((dir.parent_path() / "share" / "class-act").lexically_normal());
    }
#ifdef CLASSACT_SOURCE_ASSET_DIR
    out.push_back(CLASSACT_SOURCE_ASSET_DIR);
#endif
    return out;
}

bool AssetFolder::HoldsAssets(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload turns an unreadable or missing path into false instead of an
    // exception.
    return fs::is_regular_file(folder / "data" / "schedule.json", ec);
}

fs::path AssetFolder::Resolve(const std::string& asked, std::string& error) {
    if (!asked.empty()) {
        fs::path p = fs::absolute(asked);
        // An explicitly requested folder that fails the test is an error; the search below is not
        // used as a fallback.
        if (HoldsAssets(p)) return p;
        error = "--assets-dir " + asked + ": not an asset folder (no data/schedule.json in it)";
        return {};
    }
    std::vector<fs::path> tried = Candidates(RunningExecutable());
    for (const fs::path& c : tried)
        if (HoldsAssets(c)) return c;
    error = "cannot find the game's assets; looked in";
    for (const fs::path& c : tried) error += " " + c.string();
    error += " (name the folder with --assets-dir DIR)";
    return {};
}

void AssetFolder::Set(const fs::path& folder) { Chosen() = folder; }

const fs::path& AssetFolder::Root() {
    if (!Chosen()) {
        std::vector<fs::path> tried = Candidates(RunningExecutable());
        fs::path pick = tried.empty() ? fs::path("assets") : tried.back();
        for (const fs::path& c : tried)
            if (HoldsAssets(c)) {
                pick = c;
                break;
            }
        Chosen() = pick;
    }
    return *Chosen();
}

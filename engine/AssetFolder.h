#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The folder the shipped assets are read from (day schedule, tuning records, mark templates).
// One resolver for every program: the folder asked for on the command line, else `assets/`
// beside the executable, else the install prefix's `share/class-act` (beside `bin/`), else
// the source tree the program was built from.
class AssetFolder {
public:
    // Picks the folder; empty with `error` set when `asked` (or, with none asked, every
    // candidate) does not hold the assets.
    static std::filesystem::path Resolve(const std::string& asked, std::string& error);
    // The places tried in order, for `executable` (used with nothing asked).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);
    static bool HoldsAssets(const std::filesystem::path& folder);

    // Fixes the folder for the run (the app does this once at start).
    static void Set(const std::filesystem::path& folder);
    // The folder in use: the one Set, else the first candidate that holds the assets (or,
    // when none does, the last one, so a missing file is named where it was looked for).
    static const std::filesystem::path& Root();
};

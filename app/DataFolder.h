#pragma once
#include <filesystem>
#include <string>

// Where the player's stored state, settings and logs live:
// --data-dir, else $XDG_DATA_HOME/class-act, else ~/.local/share/class-act.
std::filesystem::path ResolveDataFolder(const std::string& override);

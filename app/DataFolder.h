#pragma once
#include <filesystem>
#include <string>

// Where the game writes, after the XDG base directories: progress and settings in the data
// home, the log in the state home. With --data-dir both are that one folder.
struct DataFolders {
    std::filesystem::path data;    // prefs.db, services.json, window.json, analytics
    std::filesystem::path state;   // class-act.log

    std::filesystem::path LogFile() const { return state / "class-act.log"; }
};

// --data-dir DIR, else $XDG_DATA_HOME/class-act (~/.local/share/class-act) and
// $XDG_STATE_HOME/class-act (~/.local/state/class-act). A relative XDG value is ignored, as
// the XDG rules say.
DataFolders ResolveDataFolders(const std::string& override);

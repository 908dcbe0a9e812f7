#pragma once
#include <string>

// Reads a SQLite write-ahead log the way SQLite does when it opens the store, and says
// whether saved changes will be dropped: SQLite stops at the first frame that fails its
// checksum and silently forgets every commit after it.
struct PrefsLogCheck {
    bool damaged = false;     // committed changes past a broken frame (or a broken header) will be lost
    int lostCommits = 0;      // commits of the current log generation after the break
    std::string why;          // for the message

    static PrefsLogCheck Inspect(const std::string& walFile);
};

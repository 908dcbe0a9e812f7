#pragma once
#include <string>

// The game's one-line entry point for custom analytics events.
class FBAnalytics {
public:
    // Sends `s` without parameters through the analytics manager; dropped when there is none
    // (the manager's accessor logs it) or analytics is not up yet (nothing is queued).
    static void CustomEvent(const std::string& s);
};

#pragma once

// Whether the app-tracking notice was shown, persisted under "GoogleAppTracking".
class GoogleAppTrackingConstants {
public:
    static constexpr const char* kKey = "GoogleAppTracking";
    static void setAppTracking(bool target);
    static bool hasShownGpAppTrackiing();
};

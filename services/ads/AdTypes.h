#pragma once
#include <string>
#include <string_view>

#include "services/ServiceEvent.h"

// Plain records and enumerations of the ad network interface.

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Mrec };

inline constexpr int AdFormatCount = 5;
inline bool IsFullscreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}

// The format label carried in an ad-info record.
inline std::string_view AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
    }
    return "UNKNOWN";
}

// Where a banner or MREC view sits on the screen.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

enum class AdErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    SdkNotInitialized = -5001,
    InvalidAdUnit = -5002,
};

inline std::string_view AdErrorCodeName(AdErrorCode c) {
    switch (c) {
        case AdErrorCode::Unspecified: return "UNSPECIFIED";
        case AdErrorCode::NoFill: return "NO_FILL";
        case AdErrorCode::NetworkError: return "NETWORK_ERROR";
        case AdErrorCode::NetworkTimeout: return "NETWORK_TIMEOUT";
        case AdErrorCode::NoNetwork: return "NO_NETWORK";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FULLSCREEN_AD_ALREADY_SHOWING";
        case AdErrorCode::FullscreenAdNotReady: return "FULLSCREEN_AD_NOT_READY";
        case AdErrorCode::SdkNotInitialized: return "SDK_NOT_INITIALIZED";
        case AdErrorCode::InvalidAdUnit: return "INVALID_AD_UNIT";
    }
    return "UNSPECIFIED";
}

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    std::string_view CodeName() const { return AdErrorCodeName(code); }
};

// What the network tells about one ad: who served it, where, and what it earned.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;          // AdFormatName of the format
    std::string networkName;
    std::string networkPlacement;
    std::string placement;         // the placement passed with the show call
    std::string creativeIdentifier;
    double revenue = 0;            // US dollars
    std::string revenuePrecision;  // "exact" or "estimated"
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;
    bool testMode = false;
};

// The callbacks of one format; a format raises only those that apply to it (views have no
// displayed/hidden/reward, only rewarded ads report a reward). Every callback carries the
// unit id first and arrives on the main thread.
struct AdCallbacks {
    ServiceEvent<const std::string&, const AdInfo&> loaded;
    ServiceEvent<const std::string&, const AdError&> loadFailed;
    ServiceEvent<const std::string&, const AdError&, const AdInfo&> displayFailed;
    ServiceEvent<const std::string&, const AdInfo&> displayed;
    ServiceEvent<const std::string&, const AdInfo&> clicked;
    ServiceEvent<const std::string&, const AdInfo&> hidden;
    ServiceEvent<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    ServiceEvent<const std::string&, const AdInfo&> revenuePaid;
};

#pragma once
#include <cstdint>
#include <string>

// The ad layer's policy: run-time switches (set once per run by the device rules), the
// switches persisted in the key-value store (ads on, rating prompt allowed, cross-promotion
// allowed) and the launch counter. Static only; main thread only.
class AdConstants {
public:
    enum class States {
        OnGameOver = 0, OnPlaying = 1, OnBecomeActive = 2, OnPause = 3, OnMainMenu = 4,
        OnMoreGames = 5, OnHalfSummaryMenu = 6, Default = 7, OnRewarded = 8, OnRewardedInterstitial = 9
    };
    enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };

    static inline States currentState = States::OnGameOver;
    static inline std::string packageName = "com.kelto.moregames";
    static inline bool shouldShowRateMenu = false;
    static inline bool isfirstTime = false;
    static inline bool isAdmobSDKInitilized = false;
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    static inline bool showBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showApplovinAppOpen = true;
    static inline bool showAdmobAppOpen = true;
    static inline std::int32_t adDelay = 1;         // seconds between interstitials; the app-open gap
    static inline std::int32_t AdDelayReward = 2;   // seconds between rewarded ads
    static inline bool sawRewarded = false;
    static inline bool resumeFromAds = false;
    static inline bool IsAdWasShowing = false;
    static inline bool isUiOverNgui = false;
    static inline bool showAppOpenAfterAd = false;
    static inline std::int32_t firstAppOpenSession = 2;

    // Persisted keys.
    static constexpr const char* kAdsKey = "ADS_KEY";
    static constexpr const char* kRateKey = "RATE_KEY";
    static constexpr const char* kCpMenuKey = "CP_Menu";
    static constexpr const char* kGameSessionKey = "GameSession";

    static bool shouldDisplayAds();
    static void disableAds();   // also hides a banner that is up
    static void EnableAds();    // does not show the banner again
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();   // no more prompts; hides the banner
    static bool shouldDisplayCPMenu();
    static int getGameSession();
    static void CountGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus();
    // This platform has no package manager to ask: always false.
    static bool checkPackageAppIsPresent(const std::string& package);
    static bool IsCurrentPackageAvailable(const std::string& packageName);
    static std::string Colorize(const std::string& text, const std::string& color, bool bold);
    // Nothing to collect without a managed heap.
    static void EnableGC() {}

    // Every run-time switch back to its start value (a fresh run, or between tests).
    static void ResetRunState();
};

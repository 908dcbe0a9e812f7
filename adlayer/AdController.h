#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adlayer/AdSlot.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "services/ads/AdTypes.h"
#include "services/analytics/RemoteConfigService.h"

class InappReviewManager;
class NativeAlertHandle;
class AdNetwork;

// The one door to the ad network. Keeps one slot per format (its network handlers, the load
// in flight, failures in a row with their growing retry, the watchdog; last close and view up
// stay in the fields below), gates every load and show with the policy switches of
// AdConstants, spaces full-screen ads by minimum gaps, hides the banner and raises the
// game-sound notification around full-screen ads, decides a rewarded ad's reward when it
// closes, and forwards impressions and revenue to the analytics manager.
//
// Everything runs on the main thread, the network's callbacks included. The static events
// are main-thread only too: subscribe with Add (keep the id), unsubscribe with Remove.
class AdController : public Component {
public:
    enum class AdStatus { Test = 0, Live = 1 };
    enum class AdType {
        STATIC = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3,
        NO_AD = 4, OPEN_AD = 5, OPEN_AD_MAX = 6, INTERSTITIAL_LIMITED = 7
    };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2, IDLE_NATIVE = 3 };

    // Callback types of the static events.
    using rewardedVideoWatched = Event<>;
    using cancelRewardedAd = Event<>;
    using NoRewardedAd = Event<>;
    using reviewDialog = Event<>;
    using SoundDelegate = Event<bool>;
    using FirebaseRemoteConfig = Event<const RemoteValues&>;
    using maxSDKInitializationAddition = Event<>;

    // --- authored settings (set before the object wakes) ---
    AdStatus adStatus = AdStatus::Live;
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = true;
    AdViewPosition bannerPosition = AdViewPosition::BottomCenter;
    AdViewPosition NativeBannerPos = AdViewPosition::Centered;
    bool shouldResetIntersititialTimeOnReward = true;
    bool dontDestroyOnLoad = true;

    // --- run state ---
    bool showMaxOpenAdOnSplashSecondTime = false;
    bool isSdkInitialized = false;
    int bannerRetryAttempt = 0;
    int mRecRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int staticAdCount = 0;
    // Gap starts on the unscaled clock (seconds); unset means no gap to wait for.
    std::optional<double> currentTime_banner;
    std::optional<double> currentTime_Interstitial;
    std::optional<double> currentTime_Rewarded;
    std::optional<double> currentTime_AppOpenAd;
    bool isBannerAdShowing = false;
    bool isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false;
    bool isMRECBannerAdisbeingLoaded = false;
    bool isInterstitialAdisbeingLoaded = false;
    bool isRewardedAdisbeingLoaded = false;
    bool isAppOpenAdisbeingLoaded = false;
    Ref<InappReviewManager> iapInstance;
    std::vector<std::string> adaptersUsed;
    int appOpenRetryAttempt = 0;
    std::shared_ptr<NativeAlertHandle> alert;

    // --- the registered controller and its events ---
    static inline Ref<AdController> instance;
    // The registered controller; logs an error when there is none.
    static AdController* Instance();

    static inline rewardedVideoWatched gaveRewardMethod;
    static inline cancelRewardedAd cancelRewardedAdMethod;
    static inline NoRewardedAd noRewardedVideoMethod;
    static inline reviewDialog reviewDialogMethod;
    static inline SoundDelegate updateGameSoundMethod;
    static inline FirebaseRemoteConfig onFirebaseRemoteConfigSuccess;
    static inline maxSDKInitializationAddition maxSdkInitializationAddition;
    // Declared for subscribers; this controller never raises them.
    static inline Event<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod,
        nativeBannerShowMethod, rewardedAdLoadMethod, rewardedAdLoadFailedMethod, rewardedAdShowingMethod,
        rewardedAdShowingFailedMethod;
    // Drops every subscriber of every event (a fresh run, or between tests).
    static void ClearEvents();

    // Set by StartAdController: the screen should not sleep while the game runs. The
    // platform reads it.
    static inline bool keepScreenOn = false;

    // Retry delay after `attempt` failures in a row: 2^min(6, attempt) seconds.
    static double RetryDelaySeconds(int attempt);
    // Minimum seconds before a rewarded load that never answers stops blocking new loads.
    static constexpr float kLoadWatchdogSeconds = 60;

    // --- game-facing operations ---
    bool IsInterstitialAdAvailable();
    bool IsRewardedAdAvailable();
    // A full-screen ad (interstitial, rewarded) covers the screen now; prompts wait for it.
    bool IsFullScreenAdShowing() const { return fullScreenUp_; }
    // REWARDED and REWARDED_INTERSTITIAL: rewarded; STATIC and INTERSTITIAL: interstitial,
    // only while the ads switch is on; other types do nothing.
    void ShowAd(AdType type, const std::string& adPlacement);
    void LoadAd(AdType type);
    void ShowBannerAd(BannerAdTypes type, const std::string& placement);
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type);   // only hides
    void PromptRateMenu(bool ratePopUp);
    void ShowAppLovinAppOpen(const std::string& placement);

    // The app going to or returning from the background; a return may show an app-open ad.
    static void OnApplicationPause(bool pauseStatus);
    void OnApplicationPauseChanged(bool pauseStatus);

    // --- called by the analytics manager ---
    void StartAdController();
    void OnFirebaseCompleteFetching(const RemoteValues& values);

    // --- formats (public for the test panel) ---
    bool IsInterstitialReadyToLoad();
    bool IsRewardedAdReadyToLoad();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void ShowInterstitial(const std::string& adPlacement);
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void resetRewardedAdisbeingLoaded();
    void resetInterstitialAdisbeingLoaded();
    void ShowRewardedAd(const std::string& adPlacement);
    void DecideForReward();
    void GaveReward();
    void CancelReward();
    void NoAdAvailable();
    void ShowNativeAlert();
    void UpdateGame_Sounds_Banners(bool status);
    void UpdateGameSound(bool status);
    void TrackAdRevenue(const std::string& adString, const AdInfo& adInfo);
    void LoadAdapters() {}

    void InitializeBannerAds();
    void LoadBanner();
    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ToggleBannerVisibility(bool show);
    bool IsBannerAdReadyToLoad();
    bool IsBannerAdAvailable();
    void InitializeMRecAds();
    void LoadMRec();
    void ShowMRec(const std::string& placement);
    void HideMRec();
    void ToggleMRecVisibility(bool show);
    bool IsMRecBannerAdAvailable();
    bool IsMRecBannerAdReadToLoad();
    void unregisterMRecEvents() {}
    void InitializeAppOpenAds();
    void reloadAppOpen();
    bool IsAppOpenAdReadyToLoad();
    bool IsAppOpenAdAvailable();
    void ResetAppOpenTime();

    // The raisers of the never-raised events: empty on purpose.
    void BannerLoadingFailed() {}
    void BannerAdLoadingSuccessful() {}
    void NativeBannerLoadingFailed() {}
    void NativeBannerLoadSuccessful() {}
    void RewardedAdLoaded() {}
    void RewardedAdLoadFailed() {}
    void RewardedAdShowing() {}
    void RewardedAdShowingFailed() {}

    // Names the object after adStatus: the suffix "(** Test ADs **)" while in Test.
    void OnValidate();

    bool started() const { return started_; }

    AdController();
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AdController"; }

private:
    bool fullScreenUp_ = false;
    void OnSdkInitialized();
    bool GapElapsed(const std::optional<double>& since, int seconds) const;
    static double Now();
    // Starts a full-screen ad: impression, banner and sound handed over, then the show.
    void ShowFullscreen(AdSlot& slot, AdType type, const std::string& adPlacement);

    // Interstitial handlers.
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const AdError& error);
    void OnInterstitialDisplayFailed(const AdError& error);
    void OnInterstitialHidden();
    void OnInterstitialRevenuePaid(const AdInfo& info);
    // Rewarded handlers.
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const AdError& error);
    void OnRewardedDisplayFailed(const AdError& error);
    void OnRewardedDisplayed();
    void OnRewardedClicked();
    void OnRewardedHidden();
    void OnRewardReceived();
    void OnRewardedRevenuePaid(const AdInfo& info);
    // Banner and MREC handlers.
    void OnBannerLoaded();
    void OnBannerLoadFailed(const AdError& error);
    void OnBannerClicked();
    void OnBannerRevenuePaid(const AdInfo& info);
    void OnMRecLoaded();
    void OnMRecLoadFailed(const AdError& error);
    void OnMRecClicked();
    void OnMRecRevenuePaid(const AdInfo& info);
    // App-open handlers.
    void OnAppOpenLoaded();
    void OnAppOpenLoadFailed(const AdError& error);
    void OnAppOpenDisplayFailed(const AdError& error);
    void OnAppOpenHidden();
    void OnAppOpenRevenuePaid(const AdInfo& info);

    bool registered_ = false;   // this one is the registered controller
    bool started_ = false;
    AdNetwork* network_ = nullptr;   // the network the handlers were registered on
    std::weak_ptr<int> networkAlive_;   // expires with that network
    int sdkInitSubscription_ = 0;
    // One per format, over the run-state fields above.
    AdSlot interstitial_, rewarded_, banner_, mrec_, appOpen_;
};

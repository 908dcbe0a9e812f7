/*
 * Runs the ad formats over one network, from start-up to revenue reporting. StartAdController
 * subscribes to the network's initialisation event and starts it; OnSdkInitialized then sets up
 * the formats, which attach their handlers to their slots. From there the network's callbacks
 * drive the state: a load result goes to the slot, and closing an interstitial or rewarded ad
 * restores sound and banner, restarts the gap and asks for the next ad. The gates read
 * AdConstants, the loading flags and the gap times, so those must be up to date before a load or
 * show is tried.
 */
#include "adlayer/AdController.h"

#include <algorithm>
#include <cmath>

#include "adlayer/AdConstants.h"
#include "adlayer/AdsIds.h"
#include "adlayer/DeviceSettingsManager.h"
#include "adlayer/InappReviewManager.h"
#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "flags/FbRemoteValues.h"
#include "services/Services.h"

namespace {
// Remembers across launches that the ad start-up has run before; an absent key reads as 0 in
// StartAdController.
constexpr const char* kAppOpenSplashKey = "AppOpenSplash";
constexpr const char* kTestSuffix = "(** Test ADs **)";

std::string CodeName(const AdError& e) { return std::string(e.CodeName()); }

// Reporting is optional: without a registered analytics manager the impression is dropped and the
// ad flow goes on.
void Analysis(AdController::AdType t) {
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->AdAnalysis(t);
}
void Analysis(AdController::BannerAdTypes t) {
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->AdAnalysis(t);
}
}  // namespace

// --- registration and start-up ---

AdController* AdController::Instance() {
    // Code that can do without a controller reads the static reference directly instead, as
    // OnApplicationPause does, and so avoids this error.
    if (!instance) Log::Error("AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance.get();
}

void AdController::ClearEvents() {
    for (Event<>* e : {&gaveRewardMethod, &cancelRewardedAdMethod, &noRewardedVideoMethod, &reviewDialogMethod,
                       &maxSdkInitializationAddition, &bannerLoadingFailedMethod, &bannerLoadingSuccessfulMethod,
                       &nativeBannerLoadingFailedMethod, &nativeBannerShowMethod, &rewardedAdLoadMethod,
                       &rewardedAdLoadFailedMethod, &rewardedAdShowingMethod, &rewardedAdShowingFailedMethod})
        e->Clear();
    // These two events carry arguments and so have other types than Event<>; they cannot join the
    // pointer list above.
    updateGameSoundMethod.Clear();
    onFirebaseRemoteConfigSuccess.Clear();
    // This flag is static like the events and would otherwise outlive the controller that set it.
    keepScreenOn = false;
}

// The exponent is clamped to 0..6: attempt 3 gives 8 seconds, attempt 6 and anything above give
// 64, and a negative attempt gives 1.
double AdController::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(6, std::max(0, attempt))); }

double AdController::Now() { return Time::unscaledTime; }

// An unset start passes at once. The small tolerance keeps rounding from refusing an ad exactly on
// the boundary: a gap of 2 seconds started at 10.0 is over at 12.0.
bool AdController::GapElapsed(const std::optional<double>& since, int seconds) const {
    return !since || Now() + kTimeEpsilon >= *since + seconds;
}

// The slots are built over this controller's own loading flags and retry counters, which the gates
// below read as plain fields. Those fields are declared before the slots in the class, so they are
// already initialised here; keep that order.
AdController::AdController()
    : interstitial_(*this, AdFormat::Interstitial, &AdsIds::InterstitialAdUnitId, isInterstitialAdisbeingLoaded,
                    interstitialRetryAttempt),
      rewarded_(*this, AdFormat::Rewarded, &AdsIds::RewardedAdUnitId, isRewardedAdisbeingLoaded, rewardedRetryAttempt),
      banner_(*this, AdFormat::Banner, &AdsIds::BannerAdUnitId, isBannerAdisbeingLoaded, bannerRetryAttempt),
      mrec_(*this, AdFormat::Mrec, &AdsIds::MRECBannerAdUnitId, isMRECBannerAdisbeingLoaded, mRecRetryAttempt),
      appOpen_(*this, AdFormat::AppOpen, &AdsIds::AppOpenAdUnitId_MAX, isAppOpenAdisbeingLoaded, appOpenRetryAttempt) {
    // A request the network never answers must not block a full-screen format for the rest of the run.
    interstitial_.RetriesWith("LoadInterstitial", &AdController::LoadInterstitial)
        .WatchedBy("resetInterstitialAdisbeingLoaded", &AdController::resetInterstitialAdisbeingLoaded);
    rewarded_.RetriesWith("LoadRewardedAd", &AdController::LoadRewardedAd)
        .WatchedBy("resetRewardedAdisbeingLoaded", &AdController::resetRewardedAdisbeingLoaded);
    // No watchdog is set here: unlike the two loaders above, LoadBanner does not test its loading
    // flag before it calls the slot.
    banner_.RetriesWith("LoadBanner", &AdController::LoadBanner);
    // The MREC is not reloaded after a failure: it stays down until it is asked for again.
    // App-open failures count for the whole run, so after six every retry waits the longest.
    appOpen_.RetriesWith("reloadAppOpen", &AdController::reloadAppOpen).KeepsFailuresOnLoad();
}

// The first controller to wake registers itself; a later one destroys its own game object and
// leaves registered_ false, which makes its OnDestroy return early and leave the network's
// handlers alone.
void AdController::Awake() {
    AdController* existing = instance.get();
    if (existing && existing != this) {
        Object::Destroy(gameObject());
    } else {
        instance = Ref<AdController>(this);
        registered_ = true;
        if (dontDestroyOnLoad) Object::DontDestroyOnLoad(gameObject());
    }
    // A duplicate still sets the privacy flags and counts its launch.
    AdNetwork& ads = Services::Ads();
    ads.SetHasUserConsent(true);
    ads.SetDoNotSell(false);
    AdConstants::CountGameSession();
}

void AdController::OnValidate() {
    if (!gameObject()) return;
    std::string& name = gameObject()->name;
    size_t at = name.find(kTestSuffix);
    if (adStatus == AdStatus::Test) {
        // Validation can run repeatedly, so the suffix is added only when the search did not find
        // it.
        if (at == std::string::npos) name += kTestSuffix;
    } else if (at != std::string::npos) {
        name.erase(at, std::string(kTestSuffix).size());
    }
}

// Runs once per controller. The order matters: the splash choice and device settings come first,
// then the subscription, and the network is started last, so that its answer finds everything in
// place.
void AdController::StartAdController() {
    if (started_) {
        Log::Warning("AdController: the ad start-up already ran in this run");
        return;
    }
    started_ = true;
    // The old value is read before the key is overwritten. The first launch reads 0 and leaves the
    // splash ad off; later launches read the stored 1 and turn it on.
    int splash = Prefs::GetInt(kAppOpenSplashKey, 0);
    Prefs::SetInt(kAppOpenSplashKey, 1);
    showMaxOpenAdOnSplashSecondTime = splash != 0;
    keepScreenOn = true;

    iapInstance = Ref<InappReviewManager>(GetComponent<InappReviewManager>());
    if (!iapInstance) iapInstance = Ref<InappReviewManager>(gameObject()->AddComponent<InappReviewManager>());

    // Applied before the network starts, so that a switch changed here is already in force when
    // the formats check their gates in OnSdkInitialized.
    if (DeviceSettingsManager* dsm = GetComponent<DeviceSettingsManager>()) dsm->ApplyDeviceSettings();

    AdNetwork& ads = Services::Ads();
    network_ = &ads;
    // A handler that lives only as long as the network: when it is replaced, the token dies.
    auto sentinel = std::make_shared<int>(0);
    // Only a weak pointer is kept here. Once this method returns, the strong one lives in the
    // subscribed handler, so OnDestroy can tell from its expiry that network_ must no longer be
    // used.
    networkAlive_ = sentinel;
    Ref<AdController> self(this);
    sdkInitSubscription_ = ads.onSdkInitialized.Subscribe([self, sentinel](const AdSdkConfiguration&) {
        if (AdController* c = self.get()) c->OnSdkInitialized();
    });
    // The answer is posted rather than called directly, so the formats are set up after this
    // method has returned. The posted task checks isSdkInitialized again in case the event got
    // there first.
    if (ads.IsInitialized()) {
        // Someone started the network earlier: its one callback is gone, so answer here.
        MainThread::Post([self] {
            if (AdController* c = self.get(); c && !c->isSdkInitialized) c->OnSdkInitialized();
        });
    } else {
        ads.Initialize();
    }
}

void AdController::OnSdkInitialized() {
    // Both the event and the posted task can lead here; a second pass would attach the handlers
    // and create the views twice.
    if (isSdkInitialized) return;
    // Must be set before the initialisers below: the gates of the banner, interstitial, rewarded
    // and app-open formats refuse while it is false.
    isSdkInitialized = true;
    Log::Info("-------- Ad SDK Initialized --------");
    InitializeBannerAds();
    InitializeMRecAds();
    // When a splash ad is wanted, app-open is set up before the interstitial and rewarded formats
    // so that its load is requested ahead of theirs. Otherwise it goes last.
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    // Raised after the formats have been set up, so a subscriber can already use them.
    maxSdkInitializationAddition.Invoke();
    if (adStatus == AdStatus::Test) Services::Ads().ShowMediationDebugger();
}

void AdController::OnDestroy() {
    if (!registered_) return;
    // network_ is a raw pointer and may dangle once the token has expired, so this test has to
    // come before the two uses below. It is null when StartAdController never ran.
    if (networkAlive_.expired() || !network_) return;   // the network went first, and its handlers with it
    network_->onSdkInitialized.Unsubscribe(sdkInitSubscription_);
    for (AdSlot* slot : {&interstitial_, &rewarded_, &banner_, &mrec_, &appOpen_}) slot->StopListening(*network_);
}

// Shared by interstitial and rewarded shows. Banner and sound are switched off before the show
// call, and the closing or display-failure handler of the format switches them back on.
void AdController::ShowFullscreen(AdSlot& slot, AdType type, const std::string& adPlacement) {
    Analysis(type);
    UpdateGame_Sounds_Banners(false);
    // Set before the show, because the handlers that clear it may run as soon as the ad closes or
    // fails.
    AdConstants::resumeFromAds = true;
    slot.ShowAd(adPlacement);
}

// --- dispatch ---

void AdController::ShowAd(AdType type, const std::string& adPlacement) {
    switch (type) {
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            ShowRewardedAd(adPlacement);
            break;
        case AdType::STATIC:
        case AdType::INTERSTITIAL:
            // The ads switch is checked here for interstitials only; the rewarded branch above
            // goes through even when the player has turned ads off.
            if (AdConstants::shouldDisplayAds()) ShowInterstitial(adPlacement);
            break;
        default:
            break;
    }
}

void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            LoadRewardedAd();
            break;
        case AdType::STATIC:
        case AdType::INTERSTITIAL:
            if (AdConstants::shouldDisplayAds()) LoadInterstitial();
            break;
        default:
            break;
    }
}

// --- interstitial ---

bool AdController::IsInterstitialReadyToLoad() {
    // The loading flag is part of this gate, so retries, close handlers and refused shows can all
    // call LoadInterstitial without stacking requests.
    return !interstitial_.UnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showInterstitialAd &&
           !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsInterstitialAdAvailable() {
    return interstitial_.NetworkReady() && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && isSdkInitialized && GapElapsed(currentTime_Interstitial, AdConstants::adDelay);
}

void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    Log::Info("-------- Initializing interstitial Ad --------");
    // The gap starts at set-up, so even the first interstitial waits adDelay seconds.
    currentTime_Interstitial = Now();
    // The handlers go in before the first load, otherwise its answer could be missed.
    interstitial_.Listen({.loaded = &AdController::OnInterstitialLoaded,
                          .loadFailed = &AdController::OnInterstitialLoadFailed,
                          .displayFailed = &AdController::OnInterstitialDisplayFailed,
                          .hidden = &AdController::OnInterstitialHidden,
                          .revenuePaid = &AdController::OnInterstitialRevenuePaid});
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    if (IsInterstitialReadyToLoad()) interstitial_.Load();
}

// Called by the watchdog. It only lowers the flag so that the gate opens again; it requests
// nothing itself.
void AdController::resetInterstitialAdisbeingLoaded() { isInterstitialAdisbeingLoaded = false; }

void AdController::ShowInterstitial(const std::string& adPlacement) {
    if (IsInterstitialAdAvailable()) {
        ShowFullscreen(interstitial_, AdType::INTERSTITIAL, adPlacement);
    } else {
        Log::Info("-------- Interstitial Ad is not ready yet --------");
        // A refused show turns into a load request, which the gate drops if one is already in
        // flight.
        LoadInterstitial();
    }
}

void AdController::OnInterstitialLoaded() {
    Log::Info("-------- Interstitial loaded --------");
    interstitial_.Loaded();
}

void AdController::OnInterstitialLoadFailed(const AdError& e) {
    Log::Info("-------- Interstitial failed to load with error code: " + CodeName(e) + " --------");
    interstitial_.LoadFailed();
}

// Undoes what ShowFullscreen set up. The gap is not restarted, because no ad was seen, and a fresh
// ad is requested in place of the failed one.
void AdController::OnInterstitialDisplayFailed(const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Interstitial failed to display with error code: " + CodeName(e) + " --------");
    UpdateGame_Sounds_Banners(true);
    LoadInterstitial();
}

void AdController::OnInterstitialHidden() {
    AdConstants::resumeFromAds = false;
    // Leaves a mark for ShowAppLovinAppOpen, which then skips the next return to the app instead
    // of following one ad with another.
    AdConstants::IsAdWasShowing = true;
    Log::Info("-------- Interstitial dismissed --------");
    // The gap runs from the close, not from the show: an ad opened at 30 and closed at 45 with a
    // delay of 1 allows the next from 46.
    currentTime_Interstitial = Now();
    UpdateGame_Sounds_Banners(true);
    LoadInterstitial();
}

void AdController::OnInterstitialRevenuePaid(const AdInfo& info) {
    Log::Info("-------- Interstitial revenue paid --------");
    AdConstants::IsAdWasShowing = true;
    TrackAdRevenue("Interstitial", info);
}

// --- rewarded ---

bool AdController::IsRewardedAdReadyToLoad() {
    // The ads switch is not consulted: rewarded ads stay when the player turned ads off.
    return !rewarded_.UnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized;
}

// Uses its own gap, AdDelayReward, counted from the last rewarded close or from set-up. As in the
// load gate, the ads switch plays no part.
bool AdController::IsRewardedAdAvailable() {
    return rewarded_.NetworkReady() && AdConstants::showRewardedAd &&
           GapElapsed(currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    Log::Info("-------- Initializing Rewarded Ad --------");
    currentTime_Rewarded = Now();
    rewarded_.Listen({.loaded = &AdController::OnRewardedLoaded,
                      .loadFailed = &AdController::OnRewardedLoadFailed,
                      .displayFailed = &AdController::OnRewardedDisplayFailed,
                      .displayed = &AdController::OnRewardedDisplayed,
                      .clicked = &AdController::OnRewardedClicked,
                      .hidden = &AdController::OnRewardedHidden,
                      .rewardReceived = &AdController::OnRewardReceived,
                      .revenuePaid = &AdController::OnRewardedRevenuePaid});
    LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
    if (IsRewardedAdReadyToLoad()) rewarded_.Load();
}

void AdController::resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }

void AdController::ShowRewardedAd(const std::string& adPlacement) {
    // Cleared before each attempt. It stays set after a reward, so without this line a later ad
    // that was closed early would pay out as well.
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        ShowFullscreen(rewarded_, AdType::REWARDED, adPlacement);
    } else {
        Log::Info("-------- Rewarded Ad is not ready yet --------");
        // The player and the game are told at once; the load that follows only serves a later
        // attempt.
        NoAdAvailable();
        LoadRewardedAd();
    }
}

void AdController::OnRewardedLoaded() {
    Log::Info("-------- Rewarded ad loaded --------");
    rewarded_.Loaded();
}

void AdController::OnRewardedLoadFailed(const AdError& e) {
    Log::Info("-------- Rewarded ad failed to load with error code: " + CodeName(e) + " --------");
    rewarded_.LoadFailed();
}

void AdController::OnRewardedDisplayFailed(const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Rewarded ad failed to display with error code: " + CodeName(e) + " --------");
    UpdateGame_Sounds_Banners(true);
    // The game hears that no ad was available, and neither the reward nor the cancel event is
    // raised for this attempt.
    NoAdAvailable();
    LoadRewardedAd();
}

void AdController::OnRewardedDisplayed() {
    Log::Info("-------- Rewarded ad displayed --------");
    AdConstants::IsAdWasShowing = true;
}

void AdController::OnRewardedClicked() { Log::Info("-------- Rewarded ad clicked --------"); }

void AdController::OnRewardReceived() {
    // Nothing is paid here: the reward is decided when the ad closes.
    Log::Info("-------- Rewarded ad received reward --------");
    AdConstants::sawRewarded = true;
}

// Sound and banner are restored before the reward is decided, so subscribers of the reward events
// run with the game back in its normal state. The next load is requested last.
void AdController::OnRewardedHidden() {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Rewarded ad dismissed --------");
    currentTime_Rewarded = Now();
    UpdateGame_Sounds_Banners(true);
    AdConstants::IsAdWasShowing = true;
    DecideForReward();
    LoadRewardedAd();
}

void AdController::OnRewardedRevenuePaid(const AdInfo& info) {
    Log::Info("-------- Rewarded ad revenue paid --------");
    AdConstants::IsAdWasShowing = true;
    TrackAdRevenue("Rewarded", info);
}

// Exactly one of the two events is raised for a closed ad, depending on whether OnRewardReceived
// ran since the show began.
void AdController::DecideForReward() {
    if (AdConstants::sawRewarded) GaveReward();
    else CancelReward();
}

void AdController::GaveReward() {
    // Restarting the interstitial gap as well keeps an interstitial from following straight after
    // an ad the player has just watched for a reward.
    if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = Now();
    Log::Info("-------- Gave Reward --------");
    gaveRewardMethod.Invoke();
}

void AdController::CancelReward() {
    Log::Info("-------- Reward Skipped --------");
    cancelRewardedAdMethod.Invoke();
}

void AdController::NoAdAvailable() {
    Log::Info("-------- No Rewarded Ad Available --------");
    ShowNativeAlert();
    noRewardedVideoMethod.Invoke();
}

// The handle is kept in a field. The completion holds it weakly, because a strong copy inside the
// handle's own event would form a cycle and keep it alive.
void AdController::ShowNativeAlert() {
    alert = Services::NativeAlert().Show("Try Later", "Ad is Not Available right now.", "OK");
    if (!alert) return;
    // The completion only detaches itself; the player's answer changes nothing.
    std::weak_ptr<NativeAlertHandle> weak = alert;
    // The handler is built before Subscribe returns its id, so the id sits in a shared box that is
    // filled by the assignment below and read when the alert completes.
    auto id = std::make_shared<int>(0);
    *id = alert->onComplete.Subscribe([weak, id](int) {
        if (auto h = weak.lock()) h->onComplete.Unsubscribe(*id);
    });
}

// A status of true means the game has the screen back, false that an ad is taking it; hence the
// negation for IsFullScreenAdShowing. The banner is touched only if the remote switch allows it,
// while the sound event is raised in both cases.
void AdController::UpdateGame_Sounds_Banners(bool status) {
    fullScreenUp_ = !status;
    if (FbRemoteValues::bannerAdEnabled) ToggleBannerVisibility(status);
    UpdateGameSound(status);
}

void AdController::UpdateGameSound(bool status) {
    Log::Info(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
    updateGameSoundMethod.Invoke(status);
}

void AdController::TrackAdRevenue(const std::string& adString, const AdInfo& adInfo) {
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->PaidAdAnalytics(adString, adInfo);
}

void AdController::OnFirebaseCompleteFetching(const RemoteValues& values) { onFirebaseRemoteConfigSuccess.Invoke(values); }

// The argument is ignored; only the persisted rating switch decides. The MREC is hidden first so
// that it is not up when subscribers open their dialog.
void AdController::PromptRateMenu(bool) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    HideMRec();
    reviewDialogMethod.Invoke();
}

// --- banner ---

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
    // Showing is gated by the ads switch but hiding is not, which lets disableAds store 0 first
    // and still take the banner down.
    if (!AdConstants::shouldDisplayAds()) return;
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE:
            ShowBanner(placement);
            break;
        case BannerAdTypes::NATIVE:
            ShowMRec(placement);
            break;
        case BannerAdTypes::IDLE_NATIVE:
            break;
    }
}

void AdController::HideBannerAd(BannerAdTypes type) {
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE:
            HideBanner();
            break;
        case BannerAdTypes::NATIVE:
            HideMRec();
            break;
        case BannerAdTypes::IDLE_NATIVE:
            break;
    }
}

// The view is not released, so it can be shown again without being created anew.
void AdController::DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }

// The loading flag is left out here; IsBannerAdAvailable adds it. Set-up uses this looser check.
bool AdController::IsBannerAdReadyToLoad() {
    return !banner_.UnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
           isSdkInitialized;
}

bool AdController::IsBannerAdAvailable() { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

void AdController::InitializeBannerAds() {
    if (!IsBannerAdReadyToLoad()) return;
    Log::Info("-------- Initializing Banner ad --------");
    banner_.Listen({.loaded = &AdController::OnBannerLoaded,
                    .loadFailed = &AdController::OnBannerLoadFailed,
                    .clicked = &AdController::OnBannerClicked,
                    .revenuePaid = &AdController::OnBannerRevenuePaid});
    AdNetwork& ads = Services::Ads();
    const std::string id = banner_.UnitId();
    // A smart banner spans the screen width; otherwise the width is fixed at 320.
    float width = isSmartBanner ? static_cast<float>(Screen::width) : 320.0f;
    ads.SetViewWidth(id, width);
    isBannerAdShowing = false;
    ads.CreateView(AdFormat::Banner, id, bannerPosition);
    ads.SetViewPlacement(id, "Banner");
    if (isAdaptiveBanner) ads.SetViewExtraParameter(id, "adaptive_banner", "true");
    if (shouldHaveBannerBg) ads.SetViewBackgroundColor(id, 0, 0, 0, 1);
    // Comes last, after placement and view options have been set. Without this option the banner
    // waits until the game asks for it.
    if (showBannerOnIntialization) LoadBanner();
}

void AdController::LoadBanner() {
    Log::Info("-------- Loading Banner ad --------");
    banner_.Load();
}

void AdController::ShowBanner(const std::string& placement) {
    Log::Info("-------- Showing Banner ad --------");
    banner_.BeginLoad();
    banner_.ShowView(placement);
}

void AdController::HideBanner() {
    // With the flag down, the switch back after a full-screen ad does not bring up a banner that
    // the game has hidden.
    isBannerAdShowing = false;
    Log::Info("-------- Hiding Banner ad --------");
    banner_.SetViewVisible(false);
}

void AdController::ToggleBannerVisibility(bool show) {
    if (isBannerAdShowing) banner_.SetViewVisible(show);
}

void AdController::OnBannerLoaded() {
    Analysis(BannerAdTypes::BANNER);
    Log::Info("-------- Banner ad loaded --------");
    // Copied first, so the decision does not depend on what the slot does in Loaded.
    bool showNow = showBannerOnIntialization;
    banner_.Loaded();
    isBannerAdShowing = true;
    if (showNow) ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
    // The automatic show happens once per run; later loads leave the visibility to the game.
    showBannerOnIntialization = false;
}

void AdController::OnBannerLoadFailed(const AdError& e) {
    Log::Info("-------- Banner ad failed to load with error code: " + CodeName(e) + " --------");
    isBannerAdShowing = false;
    banner_.LoadFailed();
    // A failed first load spends the automatic show too: a retry may bring content, but it will
    // not show the banner by itself.
    showBannerOnIntialization = false;
}

void AdController::OnBannerClicked() { Log::Info("-------- Banner ad clicked --------"); }

void AdController::OnBannerRevenuePaid(const AdInfo& info) {
    Log::Info("-------- Banner ad revenue paid --------");
    TrackAdRevenue("Banner", info);
}

// --- MREC ---

void AdController::InitializeMRecAds() {
    const std::string id = mrec_.UnitId();
    // A unit id is all this set-up asks for; unlike the other formats it does not consult the ads
    // switch or the format's own switch.
    if (id.empty()) return;
    Log::Info("-------- Initializing MRec Banner Ad  --------");
    mrec_.Listen({.loaded = &AdController::OnMRecLoaded,
                  .loadFailed = &AdController::OnMRecLoadFailed,
                  .clicked = &AdController::OnMRecClicked,
                  .revenuePaid = &AdController::OnMRecRevenuePaid});
    isMRECBannerAdShowing = false;
    AdNetwork& ads = Services::Ads();
    // The view is created without a load request; ShowMRec and LoadMRec start that later.
    ads.CreateView(AdFormat::Mrec, id, NativeBannerPos);
    ads.SetViewPlacement(id, "MRec");
}

bool AdController::IsMRecBannerAdReadToLoad() {
    return !mrec_.UnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showNativeBannerAd &&
           isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

void AdController::ShowMRec(const std::string& placement) {
    if (mrec_.UnitId().empty()) return;
    // Lowered until OnMRecLoaded raises it again, so ToggleMRecVisibility leaves the view alone
    // while its content is pending.
    isMRECBannerAdShowing = false;
    mrec_.BeginLoad();
    Log::Warning("$$Tag: Showing MRec ");
    mrec_.ShowView(placement);
}

void AdController::LoadMRec() {
    // The MREC has no load call of its own: showing its view asks for content.
    if (mrec_.UnitId().empty()) return;
    isMRECBannerAdShowing = false;
    mrec_.BeginLoad();
    mrec_.SetViewVisible(true);
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    mrec_.SetViewVisible(false);
}

void AdController::ToggleMRecVisibility(bool show) {
    if (isMRECBannerAdShowing) mrec_.SetViewVisible(show);
}

void AdController::OnMRecLoaded() {
    Analysis(BannerAdTypes::NATIVE);
    Log::Info("-------- MRec ad loaded --------");
    mrec_.Loaded();
    // From here on ToggleMRecVisibility has an effect, until the MREC is hidden, requested again
    // or fails to load.
    isMRECBannerAdShowing = true;
}

void AdController::OnMRecLoadFailed(const AdError& e) {
    Log::Info("-------- MRec ad failed to load with error code: " + CodeName(e) + " --------");
    isMRECBannerAdShowing = false;
    mrec_.LoadFailed();
}

void AdController::OnMRecClicked() { Log::Info("-------- MRec ad clicked --------"); }

void AdController::OnMRecRevenuePaid(const AdInfo& info) {
    Log::Info("-------- MRec ad revenue paid --------");
    TrackAdRevenue("Native", info);
}

// --- app-open ---

bool AdController::IsAppOpenAdReadyToLoad() {
    // Unlike the rewarded gate, this one follows the ads switch, so no app-open ad is set up while
    // ads are off.
    return !appOpen_.UnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showApplovinAppOpen &&
           !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsAppOpenAdAvailable() {
    return appOpen_.NetworkReady() && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && GapElapsed(currentTime_AppOpenAd, AdConstants::adDelay) && isSdkInitialized;
}

void AdController::ResetAppOpenTime() { currentTime_AppOpenAd = Now(); }

void AdController::InitializeAppOpenAds() {
    if (!IsAppOpenAdReadyToLoad()) return;
    Log::Info("-------- Initializing App Open Ad --------");
    ResetAppOpenTime();
    appOpen_.Listen({.loaded = &AdController::OnAppOpenLoaded,
                     .loadFailed = &AdController::OnAppOpenLoadFailed,
                     .displayFailed = &AdController::OnAppOpenDisplayFailed,
                     .hidden = &AdController::OnAppOpenHidden,
                     .revenuePaid = &AdController::OnAppOpenRevenuePaid});
    reloadAppOpen();
}

void AdController::reloadAppOpen() { appOpen_.RequestLoad(); }

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    // After an interstitial closes, the first return clears the mark and shows nothing, and the
    // next return can show an app-open ad. The test comes before the others, so the mark is used
    // up even when ads are off.
    if (AdConstants::IsAdWasShowing) {
        // Another ad was just on screen; the return it caused shows nothing.
        AdConstants::IsAdWasShowing = false;
        return;
    }
    if (!AdConstants::shouldDisplayAds()) return;
    if (appOpen_.UnitId().empty()) return;
    if (appOpen_.NetworkReady()) {
        Analysis(AdType::OPEN_AD_MAX);
        // Set before the show, so that the return caused by closing this very ad does not open
        // another one.
        AdConstants::IsAdWasShowing = true;
        // Goes to the slot directly rather than through ShowFullscreen, so sound, banner and
        // IsFullScreenAdShowing stay as they are.
        appOpen_.ShowAd(placement);
    } else {
        Log::Info("Load App Open Ad");
        // Nothing is shown on this return; the ad requested here can serve a later one.
        appOpen_.RequestLoad();
    }
}

void AdController::OnApplicationPause(bool pauseStatus) {
    if (AdController* c = instance.get()) c->OnApplicationPauseChanged(pauseStatus);
}

void AdController::OnApplicationPauseChanged(bool pauseStatus) {
    // True means the app is leaving the foreground; only the return is of interest.
    if (pauseStatus) return;
    Log::Info("=============> Calling App Open Ads <===============");
    if (FbRemoteValues::openAdEnabled) ShowAppLovinAppOpen("AppOpenOnResume");
}

void AdController::OnAppOpenLoaded() {
    appOpen_.Loaded();
    Scene* active = SceneManager::ActiveScene();
    // The splash ad is shown only while the scene with build index 0 is still active. If the load
    // finishes after the game has moved on, the ad stays loaded and can serve a later return to
    // the app.
    if (active && active->buildIndex == 0 && showMaxOpenAdOnSplashSecondTime && FbRemoteValues::openAdEnabled)
        ShowAppLovinAppOpen("AppOpenFirstTime");
    // The splash chance is spent by the first ad of the run, shown or not.
    showMaxOpenAdOnSplashSecondTime = false;
    Log::Info("=============> Loaded App Open Ads <===============");
}

void AdController::OnAppOpenLoadFailed(const AdError&) {
    Log::Info("=============> Load Failed App Open Ads <===============");
    appOpen_.LoadFailed();
}

void AdController::OnAppOpenDisplayFailed(const AdError&) {
    Log::Info("=============> Display Failed App Open Ads <===============");
    // ShowAppLovinAppOpen had already set the mark. No ad appeared, so it is taken back and the
    // next return is not skipped for nothing.
    AdConstants::IsAdWasShowing = false;
}

void AdController::OnAppOpenHidden() {
    if (!IsAppOpenAdReadyToLoad()) return;
    Log::Info("=============> Closed App Open Ads <===============");
    currentTime_AppOpenAd = Now();
    // The gate was passed at the top of this method, so the slot is called without checking again.
    appOpen_.Load();
}

void AdController::OnAppOpenRevenuePaid(const AdInfo& info) {
    Log::Info("=============> App Open Ads Renevue Paid <===============");
    TrackAdRevenue("App_Open", info);
}

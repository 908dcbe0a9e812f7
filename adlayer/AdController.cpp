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
#include "engine/tween/Tweens.h"
#include "flags/FbRemoteValues.h"
#include "services/Services.h"

namespace {
constexpr const char* kAppOpenSplashKey = "AppOpenSplash";
constexpr const char* kTestSuffix = "(** Test ADs **)";

std::string CodeName(const AdError& e) { return std::string(e.CodeName()); }

void Analysis(AdController::AdType t) {
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->AdAnalysis(t);
}
void Analysis(AdController::BannerAdTypes t) {
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->AdAnalysis(t);
}
}  // namespace

// --- registration and start-up ---

AdController* AdController::Instance() {
    if (!instance) Log::Error("AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance.get();
}

void AdController::ClearEvents() {
    for (Event<>* e : {&gaveRewardMethod, &cancelRewardedAdMethod, &noRewardedVideoMethod, &reviewDialogMethod,
                       &maxSdkInitializationAddition, &bannerLoadingFailedMethod, &bannerLoadingSuccessfulMethod,
                       &nativeBannerLoadingFailedMethod, &nativeBannerShowMethod, &rewardedAdLoadMethod,
                       &rewardedAdLoadFailedMethod, &rewardedAdShowingMethod, &rewardedAdShowingFailedMethod})
        e->Clear();
    updateGameSoundMethod.Clear();
    onFirebaseRemoteConfigSuccess.Clear();
    keepScreenOn = false;
}

double AdController::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(6, std::max(0, attempt))); }

double AdController::Now() { return Time::unscaledTime; }

bool AdController::GapElapsed(const std::optional<double>& since, int seconds) const {
    return !since || Now() + kTimeEpsilon >= *since + seconds;
}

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
        if (at == std::string::npos) name += kTestSuffix;
    } else if (at != std::string::npos) {
        name.erase(at, std::string(kTestSuffix).size());
    }
}

void AdController::StartAdController() {
    if (started_) {
        Log::Warning("AdController: the ad start-up already ran in this run");
        return;
    }
    started_ = true;
    int splash = Prefs::GetInt(kAppOpenSplashKey, 0);
    Prefs::SetInt(kAppOpenSplashKey, 1);
    showMaxOpenAdOnSplashSecondTime = splash != 0;
    keepScreenOn = true;

    iapInstance = Ref<InappReviewManager>(GetComponent<InappReviewManager>());
    if (!iapInstance) iapInstance = Ref<InappReviewManager>(gameObject()->AddComponent<InappReviewManager>());

    if (DeviceSettingsManager* dsm = GetComponent<DeviceSettingsManager>()) dsm->ApplyDeviceSettings();

    AdNetwork& ads = Services::Ads();
    network_ = &ads;
    // A handler that lives only as long as the network: when it is replaced, the token dies.
    auto sentinel = std::make_shared<int>(0);
    networkAlive_ = sentinel;
    Ref<AdController> self(this);
    sdkInitSubscription_ = ads.onSdkInitialized.Subscribe([self, sentinel](const AdSdkConfiguration&) {
        if (AdController* c = self.get()) c->OnSdkInitialized();
    });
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
    if (isSdkInitialized) return;
    isSdkInitialized = true;
    Log::Info("-------- Ad SDK Initialized --------");
    InitializeBannerAds();
    InitializeMRecAds();
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    maxSdkInitializationAddition.Invoke();
    if (adStatus == AdStatus::Test) Services::Ads().ShowMediationDebugger();
}

void AdController::OnDestroy() {
    if (!registered_) return;
    if (networkAlive_.expired() || !network_) return;   // the network went first, and its handlers with it
    network_->onSdkInitialized.Unsubscribe(sdkInitSubscription_);
    for (const Subscription& s : subscriptions_) Unsubscribe(s);
    subscriptions_.clear();
}

void AdController::Unsubscribe(const Subscription& s) {
    AdCallbacks& cb = network_->Callbacks(s.format);
    cb.loaded.Unsubscribe(s.loaded);
    cb.loadFailed.Unsubscribe(s.loadFailed);
    cb.displayFailed.Unsubscribe(s.displayFailed);
    cb.displayed.Unsubscribe(s.displayed);
    cb.clicked.Unsubscribe(s.clicked);
    cb.hidden.Unsubscribe(s.hidden);
    cb.rewardReceived.Unsubscribe(s.reward);
    cb.revenuePaid.Unsubscribe(s.revenue);
}

// --- delayed calls ---

void AdController::Schedule(const char* name, double seconds, void (AdController::*method)()) {
    Ref<AdController> self(this);
    // Unscaled: a paused game (time scale 0 behind a dialog) does not hold back ad retries.
    Tweens::DelayedCall(static_cast<float>(seconds), [self, method] {
        if (AdController* c = self.get()) (c->*method)();
    }, true, TweenLink(this)).SetId(name);
}

void AdController::Cancel(const char* name) { Tweens::Kill(TweenLink(this), name); }

// --- dispatch ---

void AdController::ShowAd(AdType type, const std::string& adPlacement) {
    switch (type) {
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            ShowRewardedAd(adPlacement);
            break;
        case AdType::STATIC:
        case AdType::INTERSTITIAL:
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
    return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showInterstitialAd &&
           !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsInterstitialAdAvailable() {
    const std::string id = AdsIds::InterstitialAdUnitId();
    return !id.empty() && Services::Ads().IsAdReady(AdFormat::Interstitial, id) && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && isSdkInitialized && GapElapsed(currentTime_Interstitial, AdConstants::adDelay);
}

void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    Log::Info("-------- Initializing interstitial Ad --------");
    currentTime_Interstitial = Now();
    if (!interstitialHandlers_) {
        interstitialHandlers_ = true;
        Ref<AdController> self(this);
        AdCallbacks& cb = Services::Ads().Callbacks(AdFormat::Interstitial);
        Subscription s{AdFormat::Interstitial};
        s.loaded = cb.loaded.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnInterstitialLoaded();
        });
        s.loadFailed = cb.loadFailed.Subscribe([self](const std::string&, const AdError& e) {
            if (auto* c = self.get()) c->OnInterstitialLoadFailed(e);
        });
        s.displayFailed = cb.displayFailed.Subscribe([self](const std::string&, const AdError& e, const AdInfo&) {
            if (auto* c = self.get()) c->OnInterstitialDisplayFailed(e);
        });
        s.hidden = cb.hidden.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnInterstitialHidden();
        });
        s.revenue = cb.revenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
            if (auto* c = self.get()) c->OnInterstitialRevenuePaid(info);
        });
        subscriptions_.push_back(s);
    }
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    if (!IsInterstitialReadyToLoad()) return;
    isInterstitialAdisbeingLoaded = true;
    // A request the network never answers must not block interstitials for the rest of the run.
    Schedule("resetInterstitialAdisbeingLoaded", kLoadWatchdogSeconds, &AdController::resetInterstitialAdisbeingLoaded);
    Services::Ads().LoadAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId());
}

void AdController::resetInterstitialAdisbeingLoaded() { isInterstitialAdisbeingLoaded = false; }

void AdController::ShowInterstitial(const std::string& adPlacement) {
    if (IsInterstitialAdAvailable()) {
        Analysis(AdType::INTERSTITIAL);
        UpdateGame_Sounds_Banners(false);
        AdConstants::resumeFromAds = true;
        Services::Ads().ShowAd(AdFormat::Interstitial, AdsIds::InterstitialAdUnitId(), adPlacement);
    } else {
        Log::Info("-------- Interstitial Ad is not ready yet --------");
        LoadInterstitial();
    }
}

void AdController::OnInterstitialLoaded() {
    Log::Info("-------- Interstitial loaded --------");
    isInterstitialAdisbeingLoaded = false;
    Cancel("resetInterstitialAdisbeingLoaded");
    interstitialRetryAttempt = 0;
}

void AdController::OnInterstitialLoadFailed(const AdError& e) {
    ++interstitialRetryAttempt;
    double delay = RetryDelaySeconds(interstitialRetryAttempt);
    Log::Info("-------- Interstitial failed to load with error code: " + CodeName(e) + " --------");
    isInterstitialAdisbeingLoaded = false;
    Cancel("resetInterstitialAdisbeingLoaded");
    Schedule("LoadInterstitial", delay, &AdController::LoadInterstitial);
}

void AdController::OnInterstitialDisplayFailed(const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Interstitial failed to display with error code: " + CodeName(e) + " --------");
    UpdateGame_Sounds_Banners(true);
    LoadInterstitial();
}

void AdController::OnInterstitialHidden() {
    AdConstants::resumeFromAds = false;
    AdConstants::IsAdWasShowing = true;
    Log::Info("-------- Interstitial dismissed --------");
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
    return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized;
}

bool AdController::IsRewardedAdAvailable() {
    const std::string id = AdsIds::RewardedAdUnitId();
    return !id.empty() && Services::Ads().IsAdReady(AdFormat::Rewarded, id) && AdConstants::showRewardedAd &&
           GapElapsed(currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    Log::Info("-------- Initializing Rewarded Ad --------");
    currentTime_Rewarded = Now();
    if (!rewardedHandlers_) {
        rewardedHandlers_ = true;
        Ref<AdController> self(this);
        AdCallbacks& cb = Services::Ads().Callbacks(AdFormat::Rewarded);
        Subscription s{AdFormat::Rewarded};
        s.loaded = cb.loaded.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardedLoaded();
        });
        s.loadFailed = cb.loadFailed.Subscribe([self](const std::string&, const AdError& e) {
            if (auto* c = self.get()) c->OnRewardedLoadFailed(e);
        });
        s.displayFailed = cb.displayFailed.Subscribe([self](const std::string&, const AdError& e, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardedDisplayFailed(e);
        });
        s.displayed = cb.displayed.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardedDisplayed();
        });
        s.clicked = cb.clicked.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardedClicked();
        });
        s.hidden = cb.hidden.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardedHidden();
        });
        s.reward = cb.rewardReceived.Subscribe([self](const std::string&, const AdReward&, const AdInfo&) {
            if (auto* c = self.get()) c->OnRewardReceived();
        });
        s.revenue = cb.revenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
            if (auto* c = self.get()) c->OnRewardedRevenuePaid(info);
        });
        subscriptions_.push_back(s);
    }
    LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
    if (!IsRewardedAdReadyToLoad()) return;
    isRewardedAdisbeingLoaded = true;
    Schedule("resetRewardedAdisbeingLoaded", kLoadWatchdogSeconds, &AdController::resetRewardedAdisbeingLoaded);
    Services::Ads().LoadAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId());
}

void AdController::resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }

void AdController::ShowRewardedAd(const std::string& adPlacement) {
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        Analysis(AdType::REWARDED);
        UpdateGame_Sounds_Banners(false);
        AdConstants::resumeFromAds = true;
        Services::Ads().ShowAd(AdFormat::Rewarded, AdsIds::RewardedAdUnitId(), adPlacement);
    } else {
        Log::Info("-------- Rewarded Ad is not ready yet --------");
        NoAdAvailable();
        LoadRewardedAd();
    }
}

void AdController::OnRewardedLoaded() {
    Log::Info("-------- Rewarded ad loaded --------");
    isRewardedAdisbeingLoaded = false;
    Cancel("resetRewardedAdisbeingLoaded");
    rewardedRetryAttempt = 0;
}

void AdController::OnRewardedLoadFailed(const AdError& e) {
    ++rewardedRetryAttempt;
    double delay = RetryDelaySeconds(rewardedRetryAttempt);
    Log::Info("-------- Rewarded ad failed to load with error code: " + CodeName(e) + " --------");
    isRewardedAdisbeingLoaded = false;
    Cancel("resetRewardedAdisbeingLoaded");
    Schedule("LoadRewardedAd", delay, &AdController::LoadRewardedAd);
}

void AdController::OnRewardedDisplayFailed(const AdError& e) {
    AdConstants::resumeFromAds = false;
    Log::Info("-------- Rewarded ad failed to display with error code: " + CodeName(e) + " --------");
    UpdateGame_Sounds_Banners(true);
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

void AdController::DecideForReward() {
    if (AdConstants::sawRewarded) GaveReward();
    else CancelReward();
}

void AdController::GaveReward() {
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

void AdController::ShowNativeAlert() {
    alert = Services::NativeAlert().Show("Try Later", "Ad is Not Available right now.", "OK");
    if (!alert) return;
    // The completion only detaches itself; the player's answer changes nothing.
    std::weak_ptr<NativeAlertHandle> weak = alert;
    auto id = std::make_shared<int>(0);
    *id = alert->onComplete.Subscribe([weak, id](int) {
        if (auto h = weak.lock()) h->onComplete.Unsubscribe(*id);
    });
}

void AdController::UpdateGame_Sounds_Banners(bool status) {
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

void AdController::PromptRateMenu(bool) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    HideMRec();
    reviewDialogMethod.Invoke();
}

// --- banner ---

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& placement) {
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

void AdController::DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }

bool AdController::IsBannerAdReadyToLoad() {
    return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
           isSdkInitialized;
}

bool AdController::IsBannerAdAvailable() { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

void AdController::InitializeBannerAds() {
    if (!IsBannerAdReadyToLoad()) return;
    Log::Info("-------- Initializing Banner ad --------");
    AdNetwork& ads = Services::Ads();
    const std::string id = AdsIds::BannerAdUnitId();
    if (!bannerHandlers_) {
        bannerHandlers_ = true;
        Ref<AdController> self(this);
        AdCallbacks& cb = ads.Callbacks(AdFormat::Banner);
        Subscription s{AdFormat::Banner};
        s.loaded = cb.loaded.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnBannerLoaded();
        });
        s.loadFailed = cb.loadFailed.Subscribe([self](const std::string&, const AdError& e) {
            if (auto* c = self.get()) c->OnBannerLoadFailed(e);
        });
        s.clicked = cb.clicked.Subscribe([](const std::string&, const AdInfo&) {
            Log::Info("-------- Banner ad clicked --------");
        });
        s.revenue = cb.revenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
            Log::Info("-------- Banner ad revenue paid --------");
            if (auto* c = self.get()) c->TrackAdRevenue("Banner", info);
        });
        subscriptions_.push_back(s);
    }
    float width = isSmartBanner ? static_cast<float>(Screen::width) : 320.0f;
    ads.SetViewWidth(id, width);
    isBannerAdShowing = false;
    ads.CreateView(AdFormat::Banner, id, bannerPosition);
    ads.SetViewPlacement(id, "Banner");
    if (isAdaptiveBanner) ads.SetViewExtraParameter(id, "adaptive_banner", "true");
    if (shouldHaveBannerBg) ads.SetViewBackgroundColor(id, 0, 0, 0, 1);
    if (showBannerOnIntialization) LoadBanner();
}

void AdController::LoadBanner() {
    Log::Info("-------- Loading Banner ad --------");
    isBannerAdisbeingLoaded = true;
    Services::Ads().LoadView(AdsIds::BannerAdUnitId());
}

void AdController::ShowBanner(const std::string& placement) {
    Log::Info("-------- Showing Banner ad --------");
    isBannerAdisbeingLoaded = true;
    AdNetwork& ads = Services::Ads();
    const std::string id = AdsIds::BannerAdUnitId();
    if (id.empty()) return;   // the format is off: no network call
    ads.SetViewPlacement(id, placement);
    ads.ShowView(id);
}

void AdController::HideBanner() {
    isBannerAdShowing = false;
    Log::Info("-------- Hiding Banner ad --------");
    const std::string id = AdsIds::BannerAdUnitId();
    if (!id.empty()) Services::Ads().HideView(id);
}

void AdController::ToggleBannerVisibility(bool show) {
    if (!isBannerAdShowing) return;
    const std::string id = AdsIds::BannerAdUnitId();
    if (id.empty()) return;
    if (show) Services::Ads().ShowView(id);
    else Services::Ads().HideView(id);
}

void AdController::OnBannerLoaded() {
    Analysis(BannerAdTypes::BANNER);
    Log::Info("-------- Banner ad loaded --------");
    bool showNow = showBannerOnIntialization;
    isBannerAdisbeingLoaded = false;
    isBannerAdShowing = true;
    bannerRetryAttempt = 0;
    if (showNow) ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
    showBannerOnIntialization = false;
}

void AdController::OnBannerLoadFailed(const AdError& e) {
    Log::Info("-------- Banner ad failed to load with error code: " + CodeName(e) + " --------");
    isBannerAdisbeingLoaded = false;
    isBannerAdShowing = false;
    ++bannerRetryAttempt;
    Schedule("LoadBanner", RetryDelaySeconds(bannerRetryAttempt), &AdController::LoadBanner);
    showBannerOnIntialization = false;
}

// --- MREC ---

void AdController::InitializeMRecAds() {
    const std::string id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    Log::Info("-------- Initializing MRec Banner Ad  --------");
    AdNetwork& ads = Services::Ads();
    if (!mrecHandlers_) {
        mrecHandlers_ = true;
        Ref<AdController> self(this);
        AdCallbacks& cb = ads.Callbacks(AdFormat::Mrec);
        Subscription s{AdFormat::Mrec};
        s.loaded = cb.loaded.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnMRecLoaded();
        });
        s.loadFailed = cb.loadFailed.Subscribe([self](const std::string&, const AdError& e) {
            if (auto* c = self.get()) c->OnMRecLoadFailed(e);
        });
        s.clicked = cb.clicked.Subscribe([](const std::string&, const AdInfo&) {
            Log::Info("-------- MRec ad clicked --------");
        });
        s.revenue = cb.revenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
            Log::Info("-------- MRec ad revenue paid --------");
            if (auto* c = self.get()) c->TrackAdRevenue("Native", info);
        });
        subscriptions_.push_back(s);
    }
    isMRECBannerAdShowing = false;
    ads.CreateView(AdFormat::Mrec, id, NativeBannerPos);
    ads.SetViewPlacement(id, "MRec");
}

bool AdController::IsMRecBannerAdReadToLoad() {
    return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showNativeBannerAd &&
           isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

void AdController::ShowMRec(const std::string& placement) {
    const std::string id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    Log::Warning("$$Tag: Showing MRec ");
    Services::Ads().SetViewPlacement(id, placement);
    Services::Ads().ShowView(id);
}

void AdController::LoadMRec() {
    const std::string id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    Services::Ads().ShowView(id);
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    const std::string id = AdsIds::MRECBannerAdUnitId();
    if (!id.empty()) Services::Ads().HideView(id);
}

void AdController::ToggleMRecVisibility(bool show) {
    if (!isMRECBannerAdShowing) return;
    const std::string id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    if (show) Services::Ads().ShowView(id);
    else Services::Ads().HideView(id);
}

void AdController::OnMRecLoaded() {
    Analysis(BannerAdTypes::NATIVE);
    Log::Info("-------- MRec ad loaded --------");
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = true;
    mRecRetryAttempt = 0;
}

void AdController::OnMRecLoadFailed(const AdError& e) {
    Log::Info("-------- MRec ad failed to load with error code: " + CodeName(e) + " --------");
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = false;
    ++mRecRetryAttempt;
}

// --- app-open ---

bool AdController::IsAppOpenAdReadyToLoad() {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() && AdConstants::showApplovinAppOpen &&
           !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsAppOpenAdAvailable() {
    const std::string id = AdsIds::AppOpenAdUnitId_MAX();
    return !id.empty() && Services::Ads().IsAdReady(AdFormat::AppOpen, id) && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && GapElapsed(currentTime_AppOpenAd, AdConstants::adDelay) && isSdkInitialized;
}

void AdController::ResetAppOpenTime() { currentTime_AppOpenAd = Now(); }

void AdController::InitializeAppOpenAds() {
    if (!IsAppOpenAdReadyToLoad()) return;
    Log::Info("-------- Initializing App Open Ad --------");
    ResetAppOpenTime();
    if (!appOpenHandlers_) {
        appOpenHandlers_ = true;
        Ref<AdController> self(this);
        AdCallbacks& cb = Services::Ads().Callbacks(AdFormat::AppOpen);
        Subscription s{AdFormat::AppOpen};
        s.hidden = cb.hidden.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnAppOpenHidden();
        });
        s.loaded = cb.loaded.Subscribe([self](const std::string&, const AdInfo&) {
            if (auto* c = self.get()) c->OnAppOpenLoaded();
        });
        s.loadFailed = cb.loadFailed.Subscribe([self](const std::string&, const AdError&) {
            if (auto* c = self.get()) c->OnAppOpenLoadFailed();
        });
        s.displayFailed = cb.displayFailed.Subscribe([self](const std::string&, const AdError&, const AdInfo&) {
            if (auto* c = self.get()) c->OnAppOpenDisplayFailed();
        });
        s.revenue = cb.revenuePaid.Subscribe([self](const std::string&, const AdInfo& info) {
            Log::Info("=============> App Open Ads Renevue Paid <===============");
            if (auto* c = self.get()) c->TrackAdRevenue("App_Open", info);
        });
        subscriptions_.push_back(s);
    }
    reloadAppOpen();
}

void AdController::reloadAppOpen() {
    const std::string id = AdsIds::AppOpenAdUnitId_MAX();
    if (!id.empty()) Services::Ads().LoadAd(AdFormat::AppOpen, id);
}

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    if (AdConstants::IsAdWasShowing) {
        // Another ad was just on screen; the return it caused shows nothing.
        AdConstants::IsAdWasShowing = false;
        return;
    }
    if (!AdConstants::shouldDisplayAds()) return;
    const std::string id = AdsIds::AppOpenAdUnitId_MAX();
    if (id.empty()) return;
    AdNetwork& ads = Services::Ads();
    if (ads.IsAdReady(AdFormat::AppOpen, id)) {
        Analysis(AdType::OPEN_AD_MAX);
        AdConstants::IsAdWasShowing = true;
        ads.ShowAd(AdFormat::AppOpen, id, placement);
    } else {
        Log::Info("Load App Open Ad");
        ads.LoadAd(AdFormat::AppOpen, id);
    }
}

void AdController::OnApplicationPause(bool pauseStatus) {
    if (AdController* c = instance.get()) c->OnApplicationPauseChanged(pauseStatus);
}

void AdController::OnApplicationPauseChanged(bool pauseStatus) {
    if (pauseStatus) return;
    Log::Info("=============> Calling App Open Ads <===============");
    if (FbRemoteValues::openAdEnabled) ShowAppLovinAppOpen("AppOpenOnResume");
}

void AdController::OnAppOpenLoaded() {
    isAppOpenAdisbeingLoaded = false;
    Scene* active = SceneManager::ActiveScene();
    if (active && active->buildIndex == 0 && showMaxOpenAdOnSplashSecondTime && FbRemoteValues::openAdEnabled)
        ShowAppLovinAppOpen("AppOpenFirstTime");
    // The splash chance is spent by the first ad of the run, shown or not.
    showMaxOpenAdOnSplashSecondTime = false;
    Log::Info("=============> Loaded App Open Ads <===============");
}

void AdController::OnAppOpenLoadFailed() {
    isAppOpenAdisbeingLoaded = false;
    Log::Info("=============> Load Failed App Open Ads <===============");
    ++appOpenRetryAttempt;
    Schedule("reloadAppOpen", RetryDelaySeconds(appOpenRetryAttempt), &AdController::reloadAppOpen);
}

void AdController::OnAppOpenDisplayFailed() {
    Log::Info("=============> Display Failed App Open Ads <===============");
    AdConstants::IsAdWasShowing = false;
}

void AdController::OnAppOpenHidden() {
    if (!IsAppOpenAdReadyToLoad()) return;
    Log::Info("=============> Closed App Open Ads <===============");
    currentTime_AppOpenAd = Now();
    isAppOpenAdisbeingLoaded = true;
    reloadAppOpen();
}

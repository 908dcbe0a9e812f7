/*
 * Runs the launch as a chain of callbacks, then feeds remote values and analytics events through
 * the same object. Each start-up service has a timeout beside its real answer, and the flags
 * firebaseDone_ and gameAnalyticsDone_ let whichever comes first count once. Callbacks hold a Ref
 * and look the manager up again, because it may be destroyed before they run. Remote values are
 * written into the entries of remote_Data, then passed to each entry's listeners and finally to
 * the ad controller. The event senders do nothing until sendAnalytics is set, which happens only
 * when the dependency check succeeds.
 */
#include "adlayer/KeltoAnalysisManager.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>

#include "adlayer/AdConstants.h"
#include "adlayer/AdsIds.h"
#include "adlayer/DeviceSettingsJson.h"
#include "adlayer/DeviceSettingsManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "services/JsonLimits.h"
#include "services/Services.h"

#ifndef CLASSACT_VERSION
// Fallback for builds that define no version; the value becomes the parameter name of the
// Ads_Analysis event.
#define CLASSACT_VERSION "0.0.0"
#endif

namespace {
// to_chars gives the shortest text that reads back as the same double, with a point whatever the
// locale, so 0.0125 stays "0.0125". It writes no terminator, so r.ptr marks the end.
std::string Number(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Formats in the device's time zone. localtime_r fills the caller's tm rather than a shared static
// one, and the 19 characters plus terminator fit the buffer.
std::string LocalTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The last line assumes that what is not a string, double or integer is a bool; std::get throws on
// anything else, so a new kind of value needs its own branch before it.
std::string ParamText(const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* d = std::get_if<double>(&v)) return Number(*d);
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "True" : "False";
}
}  // namespace

// Still returns null after logging, so callers must test the result.
KeltoAnalysisManager* KeltoAnalysisManager::instance() {
    if (!Instance) Log::Error("KeltoAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
    return Instance.get();
}

// The first manager stays registered. A duplicate destroys its whole game object, with the other
// components on it, and leaves registered_ false so that its Start does nothing.
void KeltoAnalysisManager::Awake() {
    KeltoAnalysisManager* existing = Instance.get();
    if (existing && existing != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = Ref<KeltoAnalysisManager>(this);
    registered_ = true;
}

// Both listeners are in place before firebaseAnalysis starts the chain, so even an answer that
// arrives at once finds them.
void KeltoAnalysisManager::Start() {
    if (!registered_) return;
    Ref<KeltoAnalysisManager> self(this);
    GameAnalyticsService& ga = Services::GameAnalytics();
    gameAnalyticsService_ = &ga;
    // The subscribed lambda holds the only lasting reference to this int, since the local one ends
    // with Start. The weak pointer therefore expires when the service drops its listeners, which
    // tells OnDestroy whether the raw service pointer may still be used.
    auto sentinel = std::make_shared<int>(0);
    gameAnalyticsAlive_ = sentinel;
    gameAnalyticsSubscription_ = ga.onInitialized.Subscribe([self, sentinel](bool success) {
        if (auto* m = self.get()) m->OnGameAnalyticsInitialized(success);
    });
    OnFirebaseInitialized.Add([self] {
        if (auto* m = self.get()) m->InitGameAnalytics();
    });
    firebaseAnalysis();
    SetupPluginRemoteData();
}

void KeltoAnalysisManager::OnDestroy() {
    // The pointer is null if Start returned early, and the expired sentinel means the subscription
    // is already gone; in both cases there is nothing to unsubscribe.
    if (gameAnalyticsService_ && !gameAnalyticsAlive_.expired())
        gameAnalyticsService_->onInitialized.Unsubscribe(gameAnalyticsSubscription_);
}

// --- start-up chain ---

void KeltoAnalysisManager::firebaseAnalysis() {
    AnalyticsService& analytics = Services::Analytics();
    analytics.SetConsent({{ConsentType::AdStorage, ConsentStatus::Granted},
                          {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                          {ConsentType::AdUserData, ConsentStatus::Granted},
                          {ConsentType::AdPersonalization, ConsentStatus::Granted}});
    Log::Info("Checking Dependencies");
    Ref<KeltoAnalysisManager> self(this);
    analytics.CheckAndFixDependencies([self](DependencyStatus status) {
        if (auto* m = self.get()) m->OnDependencies(status);
    });
    // A check that never answers must not keep the ads from starting.
    Tweens::DelayedCall(kStartupTimeoutSeconds, [self] {
        // Reports a failure through the same method as a real answer, so the chain goes on while
        // sendAnalytics stays false.
        auto* m = self.get();
        if (!m || m->firebaseDone_) return;
        Log::Warning("Analytics dependency check did not answer; going on without analytics");
        m->OnDependencies(DependencyStatus::UnavailableOther);
    }, true, TweenLink(this)).SetId("DependencyCheckTimeout");
}

// Takes the service's answer or the timeout, whichever is first. If the timeout wins, a later
// Available is ignored and analytics stay off for the life of this manager.
void KeltoAnalysisManager::OnDependencies(DependencyStatus status) {
    if (firebaseDone_) return;   // a late answer after the timeout
    firebaseDone_ = true;
    Tweens::Kill(TweenLink(this), "DependencyCheckTimeout");
    Services::Analytics().SetCrashReportCollectionEnabled(true);
    if (status != DependencyStatus::Available) {
        Log::Info("=================> Firebase Initialization Failed =================>");
    } else {
        // Set before the event is raised, so its listeners can already send.
        sendAnalytics = true;
        Log::Info("=================> Firebase Initialized Successfully =================>");
    }
    // Raised after a failure too: InitGameAnalytics listens to it, and the ads wait behind that
    // step.
    RaiseFirebaseInitialized();
}

void KeltoAnalysisManager::RaiseFirebaseInitialized() { OnFirebaseInitialized.Invoke(); }

void KeltoAnalysisManager::InitGameAnalytics() {
    // The tracking-permission prompt is a phone feature; elsewhere the SDK starts directly.
    Services::GameAnalytics().Initialize();
    // This timeout starts only after the first step is over, so with two silent services the ads
    // start after about 10 + 10 = 20 seconds.
    Ref<KeltoAnalysisManager> self(this);
    Tweens::DelayedCall(kStartupTimeoutSeconds, [self] {
        auto* m = self.get();
        // If Initialize answered at once, the Kill in OnGameAnalyticsInitialized ran before this
        // timer existed; the flag then makes the timer harmless.
        if (!m || m->gameAnalyticsDone_) return;
        Log::Warning("GameAnalytics did not answer; starting the ads anyway");
        m->OnGameAnalyticsInitialized(false);
    }, true, TweenLink(this)).SetId("GameAnalyticsTimeout");
}

// The result is not looked at, because the ads start either way. The flag keeps StartAdController
// from being called twice when both the service and the timeout report.
void KeltoAnalysisManager::OnGameAnalyticsInitialized(bool) {
    if (gameAnalyticsDone_) return;
    gameAnalyticsDone_ = true;
    Tweens::Kill(TweenLink(this), "GameAnalyticsTimeout");
    Log::Info("GameAnalytics Initialized");
    if (AdController* c = adController.get()) c->StartAdController();
    else Log::Error("KeltoAnalysisManager: no ad controller to start");
}

// --- remote configuration ---

void KeltoAnalysisManager::SetupPluginRemoteData() {
    // Registers two JSON entries whose defaults are the rules built into the app, so there is a
    // usable value before, or without, a fetch. Without the settings neither entry is registered.
    DeviceSettingsManager* dsm = gameObject()->GetComponent<DeviceSettingsManager>();
    if (!dsm || !dsm->_adsSettings) return;
    Ref<KeltoAnalysisManager> self(this);

    FirebaseRemoteData ads = FirebaseRemoteData::Json(kDeviceSettingsKey, DeviceSettingsJson::Write(dsm->_adsSettings->deviceSettings));
    ads.onFetched.Clear();
    ads.onFetched.Add([self](FirebaseRemoteData& d) {
        if (auto* m = self.get()) m->OnFetchAdsSettings(d);
    });
    // Empty text means the rules could not be written as JSON. The entry is then left out of
    // remote_Data, so OnRemoteDataFetched has nothing to store a fetched value in.
    if (ads.DefaultValue_Json.empty()) {
        Log::Error("Json Devices Formatting Failed");
    } else {
        // Two separate copies are kept. OnRemoteDataFetched updates the one in remote_Data, so
        // this one goes on holding the built-in default.
        remote_adsSettings = ads;
        remote_Data.push_back(ads);
        Log::Info("Defaul Device Json Settings " + ads.DefaultValue_Json);
    }

    FirebaseRemoteData low = FirebaseRemoteData::Json(kLowEndDevicesKey, DeviceSettingsJson::WriteLowEndDevices(dsm->_adsSettings->lowEndDevices));
    low.onFetched.Clear();
    low.onFetched.Add([self](FirebaseRemoteData& d) {
        if (auto* m = self.get()) m->OnFetchLowEndDevicesSettings(d);
    });
    // Checked apart from the first entry, so one that fails does not keep the other from being
    // registered.
    if (low.DefaultValue_Json.empty()) {
        Log::Error("Json Low End Formatting Failed");
    } else {
        remote_LowEndDevices = low;
        remote_Data.push_back(low);
        Log::Info("Defaul Low End Json Settings " + low.DefaultValue_Json);
    }
}

// Despite its name, DefaultValue_Json holds the fetched text by now, since StoreValue overwrote it
// before the listeners ran.
void KeltoAnalysisManager::OnFetchAdsSettings(FirebaseRemoteData& entry) {
    Log::Info(AdConstants::Colorize("Android Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json, "Green", true));
    DeviceSettingsManager* dsm = gameObject()->GetComponent<DeviceSettingsManager>();
    if (!dsm) return;
    // Only the text is handed over here, and nothing is applied. If the rules were applied
    // earlier, they stay as they are for this run.
    dsm->deviceSettingsJson = entry.DefaultValue_Json;
    if (dsm->applied())
        Log::Info("Device rules were already applied in this run; the fetched rules count from a run that receives them before the ads start");
}

void KeltoAnalysisManager::OnFetchLowEndDevicesSettings(FirebaseRemoteData& entry) {
    // Only logs; the fetched text stays in the entry in remote_Data.
    Log::Info(AdConstants::Colorize("Low End Devices Ads Settings Fetched Sucessfully Data: " + entry.DefaultValue_Json, "Green", true));
}

void KeltoAnalysisManager::FetchFireBase() {
    Ref<KeltoAnalysisManager> self(this);
    // Cache expiry 0: always ask the source.
    Services::RemoteConfig().Fetch(0, [self](FetchOutcome outcome) {
        if (auto* m = self.get()) m->FetchComplete(outcome);
    });
}

void KeltoAnalysisManager::FetchComplete(FetchOutcome outcome) {
    // The outcome is only logged. What happens next depends on the service's own lastFetchStatus
    // below.
    switch (outcome) {
        case FetchOutcome::Cancelled: Log::Info("Fetch canceled."); break;
        case FetchOutcome::Faulted: Log::Info("Fetch encountered an error."); break;
        case FetchOutcome::Completed: Log::Info("Fetch completed successfully!"); break;
    }
    RemoteConfigService& remote = Services::RemoteConfig();
    RemoteConfigInfo info = remote.Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            // Formatted now and captured by value, because the activation may answer after this
            // method has returned.
            std::string when = LocalTime(info.fetchTime);
            remote.Activate([when](bool) { Log::Info("Remote data loaded and ready (last fetch time " + when + ")."); });
            // The fetched values are readable now; the activation's answer is not waited for.
            OnRemoteDataFetched();
            // Raised after the entries are filled, so listeners read the new values.
            OnRemoteConfigInitialized.Invoke();
            break;
        }
        case LastFetchStatus::Failure:
            Log::Info(AdConstants::Colorize("Firebase Local Json Activated", "Red", true));
            // Raised on failure as well, so whoever waits for the configuration goes on with the
            // values the entries already have. A pending fetch raises nothing.
            OnRemoteConfigInitialized.Invoke();
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + LocalTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

// Converts the value as the entry's type demands. Each refusal returns before the entry is
// written, so it keeps its last good value, and the caller then skips its listeners.
bool KeltoAnalysisManager::StoreValue(FirebaseRemoteData& entry, const std::string& key, const RemoteValue& value) {
    auto refuse = [&](const char* why) {
        Log::Error("Remote value \"" + key + "\" for entry \"" + entry.name + "\" " + why + "; the entry keeps its value");
        return false;
    };
    switch (entry.type) {
        case DataType::NUMBER: {
            std::optional<double> d = value.AsDouble();
            if (!d) return refuse("is not a number");
            double t = std::trunc(*d);   // toward zero: 12.9 -> 12, -3.7 -> -3
            if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max())
                return refuse("is out of the 32-bit range");
            entry.DefaultValue_Number = static_cast<std::int32_t>(t);
            return true;
        }
        case DataType::STRING:
            // Text needs no conversion, so a string entry refuses nothing.
            entry.DefaultValue_String = value.AsString();
            return true;
        case DataType::BOOLEAN: {
            std::optional<bool> b = value.AsBool();
            if (!b) return refuse("is not a boolean");
            entry.DefaultValue_Boolean = *b;
            return true;
        }
        case DataType::JSON: {
            const std::string& text = value.AsString();
            // Tested before parsing, so text over 65536 bytes is turned away without being read
            // and gets its own message.
            if (text.size() > kMaxJsonValueBytes) return refuse("is too long");
            // Parsing only proves that the text is valid and at most 16 levels deep; the text
            // itself is stored, not the parsed form.
            auto parsed = JsonLimits::Parse(text, kMaxJsonValueBytes, kMaxJsonValueDepth);
            if (!parsed.value) return refuse(("is not usable JSON (" + parsed.error + ")").c_str());
            entry.DefaultValue_Json = text;
            return true;
        }
    }
    // Reached only when the entry's type matches none of the cases.
    return false;
}

// A value belongs to an entry when its key occurs anywhere in the entry's name. For an entry named
// "Device_Settings" the keys "Device_Settings" and "Settings" both match, while
// "Device_Settings_2" does not. One key can therefore fill several entries, and when several keys
// match one entry, the last accepted one stays.
void KeltoAnalysisManager::OnRemoteDataFetched() {
    const RemoteValues values = Services::RemoteConfig().AllValues();
    for (const auto& [key, value] : values) {
        if (key.empty()) continue;   // an empty key would be "inside" every name
        // Goes by index and reads the size again on each pass, because a listener that adds an
        // entry may move the vector's storage and would invalidate iterators.
        for (size_t i = 0; i < remote_Data.size(); ++i) {
            if (remote_Data[i].name.find(key) == std::string::npos) continue;
            if (!StoreValue(remote_Data[i], key, value)) continue;
            // Copies: a listener may change the entry list while it runs.
            RemoteEvent listeners = remote_Data[i].onFetched;
            FirebaseRemoteData entry = remote_Data[i];
            // The listeners get the copy, so what they change in it does not reach remote_Data.
            listeners.Invoke(entry);
        }
    }
    // Comes after the entries are filled, and passes on the full set, including keys that matched
    // no entry or were refused.
    if (AdController* c = AdController::instance.get()) c->OnFirebaseCompleteFetching(values);
    Log::Info(AdConstants::Colorize("Custom Firebase Fetched", "Green", true));
}

// --- events ---

void KeltoAnalysisManager::CustomEvent(const std::string& eventName) {
    // Custom events go to both services whatever analyticsType says; only sendAnalytics holds them
    // back.
    if (!sendAnalytics) return;
    try {
        Log::Info("Kelto_Firebase_" + eventName);
        Services::Analytics().LogEvent(eventName, {});
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics event failed: ") + e.what());
    }
    // A separate try block, so an exception from the first service does not cost the second its
    // event.
    try {
        Log::Info("Kelto_GA_" + eventName);
        Services::GameAnalytics().NewDesignEvent(eventName);
    } catch (const std::exception& e) {
        Log::Error(std::string("GameAnalytics event failed: ") + e.what());
    }
}

// Maps the banner kind to an event name and leaves the sending to the string overload. IDLE_NATIVE
// is deliberately silent.
void KeltoAnalysisManager::AdAnalysis(AdController::BannerAdTypes t) {
    if (!sendAnalytics) return;
    switch (t) {
        case AdController::BannerAdTypes::BANNER: AdAnalysis(std::string("ad_banner")); break;
        case AdController::BannerAdTypes::ADAPTIVE: AdAnalysis(std::string("ad_adaptive_banner")); break;
        case AdController::BannerAdTypes::NATIVE: AdAnalysis(std::string("ad_native")); break;
        case AdController::BannerAdTypes::IDLE_NATIVE: break;
    }
}

void KeltoAnalysisManager::AdAnalysis(AdController::AdType t) {
    if (!sendAnalytics) return;
    using T = AdController::AdType;
    // Stays null for a value without a case, and then nothing is sent.
    const char* name = nullptr;
    switch (t) {
        case T::STATIC: name = "ad_static"; break;
        case T::INTERSTITIAL: name = "ad_interstitial"; break;
        case T::REWARDED: name = "ad_rewarded"; break;
        case T::REWARDED_INTERSTITIAL: name = "ad_rewarded_interstitial"; break;
        case T::NO_AD: name = "ad_no_reward"; break;
        case T::OPEN_AD: name = "ad_app_open"; break;
        case T::OPEN_AD_MAX: name = "ad_app_open_max"; break;
        case T::INTERSTITIAL_LIMITED: name = "ad_limited_interstitial"; break;
    }
    if (name) AdAnalysis(std::string(name));
}

void KeltoAnalysisManager::AdAnalysis(const std::string& adType) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        Log::Info("No analytics sent");
        return;
    }
    // Only ENGINE sends from here. With the default, FIREBASE, an impression is reported through
    // PaidAdAnalytics instead.
    if (analyticsType != AnalyticsType::ENGINE) return;
    // The version is the parameter's name and the ad type its value, for example "0.0.0" =
    // "ad_banner" under the fallback version.
    Services::EngineAnalytics().CustomEvent("Ads_Analysis", {{CLASSACT_VERSION, adType}});
}

// Revenue goes to the attribution service whatever analyticsType is; the ad_impression event is
// added only for FIREBASE.
void KeltoAnalysisManager::PaidAdAnalytics(const std::string&, const AdInfo& adInfo) {
    if (!sendAnalytics) return;
    // Masked once at the top; the record, the log line and the event all use this copy, so the
    // full id must not be read again below.
    const std::string unit = AdsIds::Mask(adInfo.adUnitIdentifier);
    AdRevenueRecord record;
    record.source = "applovin_max_sdk";
    record.revenue = adInfo.revenue;
    record.currency = "USD";
    record.network = adInfo.networkName;
    record.adUnit = unit;
    record.placement = adInfo.placement;
    Services::RevenueAttribution().TrackAdRevenue(record);
    Log::Info("AdRevenue Event: Network = " + adInfo.networkName + ",AdUnit = " + unit + ",Placement = " +
              adInfo.placement + ",Revenue = " + Number(adInfo.revenue));

    if (analyticsType == AnalyticsType::NONE) {
        Log::Info("No analytics sent");
        return;
    }
    if (analyticsType != AnalyticsType::FIREBASE) return;
    std::vector<AnalyticsParameter> params{
        {"ad_platform", std::string("AppLovin")}, {"ad_source", adInfo.networkName}, {"ad_unit_name", unit},
        {"ad_format", adInfo.adFormat},          {"value", adInfo.revenue},          {"currency", std::string("USD")},
    };
    Services::Analytics().LogEvent("ad_impression", params);
    // Builds the log line from the same list that was sent, so the two cannot drift apart:
    // "ad_impression [ad_platform=AppLovin, ad_source=...]".
    std::string text = "ad_impression [";
    for (size_t i = 0; i < params.size(); ++i)
        text += (i ? ", " : "") + params[i].name + "=" + ParamText(params[i].value);
    Log::Info(text + "]");
}

void KeltoAnalysisManager::setAdValue(const std::string& str, const std::string& val) {
    // The prefix is joined without a separator, so "Day1" is stored under "tROASDay1". getAdValue
    // must build the key the same way.
    Prefs::SetString(std::string(kAdValuePrefix) + str, val);
}

std::string KeltoAnalysisManager::getAdValue(const std::string& str) {
    // A value that was never set reads as the text "0".
    return Prefs::GetString(std::string(kAdValuePrefix) + str, "0");
}

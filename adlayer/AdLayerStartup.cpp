/*
 * Brings the ad and analytics layer up in one call and, for tests, puts its static state back.
 * StartAdLayer first registers two state dump sections, then creates the objects inside a
 * BuildScope, so that references, keys and flags are in place before a component wakes. The remote
 * fetch is not started here: it is hung on the analysis manager's event and runs when that fires.
 * The dump functions read the statics and singletons at the moment they are called, so they show
 * current values and not those of the start.
 */
#include "adlayer/AdLayerStartup.h"

#include <nlohmann/json.hpp>

#include "adlayer/AdConstants.h"
#include "adlayer/AdController.h"
#include "adlayer/DeviceSettingsManager.h"
#include "adlayer/InternetAvailabilityTestScript.h"
#include "adlayer/KeltoAnalysisManager.h"
#include "adlayer/KeltoSessionAnalyticsManager.h"
#include "adlayer/PluginCallbacksTest.h"
#include "adlayer/TenjinSdkInitializer.h"
#include "adlayer/ui/AdOverlay.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/StateDump.h"
#include "engine/Template.h"
#include "flags/FbRemoteValues.h"
#include "services/Services.h"

namespace {
// The sink gives an event as a line of text; parsing it back nests it in the dump as an object and
// not as a quoted string. The `false` turns exceptions off, so a line that does not parse comes
// back discarded and is left out while the others stay.
nlohmann::json AnalyticsSection() {
    auto out = nlohmann::json::array();
    for (const AnalyticsEvent& e : Services::Sink().Recent()) {
        nlohmann::json j = nlohmann::json::parse(AnalyticsSink::ToJsonLine(e), nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

nlohmann::json AdLayerSection() {
    nlohmann::json j;
    j["policy"] = {{"shouldDisplayAds", AdConstants::shouldDisplayAds()},
                   {"isLowEndDevice", AdConstants::isLowEndDevice},
                   {"limitAds", AdConstants::limitAds},
                   {"showBannerAd", AdConstants::showBannerAd},
                   {"showNativeBannerAd", AdConstants::showNativeBannerAd},
                   {"showInterstitialAd", AdConstants::showInterstitialAd},
                   {"showRewardedAd", AdConstants::showRewardedAd},
                   {"showApplovinAppOpen", AdConstants::showApplovinAppOpen},
                   {"adDelay", AdConstants::adDelay},
                   {"AdDelayReward", AdConstants::AdDelayReward},
                   {"IsAdWasShowing", AdConstants::IsAdWasShowing},
                   {"resumeFromAds", AdConstants::resumeFromAds}};
    j["flags"] = {{"bannerAdEnabled", FbRemoteValues::bannerAdEnabled},
                  {"levelCompleteInterEnabled", FbRemoteValues::levelCompleteInterEnabled},
                  {"sharpenPencilInterEnabled", FbRemoteValues::sharpenPencilInterEnabled},
                  {"interAdDelay", FbRemoteValues::interAdDelay},
                  {"openAdEnabled", FbRemoteValues::openAdEnabled},
                  {"bestOfferRewardAdEnabled", FbRemoteValues::bestOfferRewardAdEnabled},
                  {"rateUsLevel", FbRemoteValues::rateUsLevel},
                  {"sprayRewardAdEnabled", FbRemoteValues::sprayRewardAdEnabled},
                  {"stunRewardAdEnabled", FbRemoteValues::stunRewardAdEnabled},
                  {"reward2xRewardedAdEnabled", FbRemoteValues::reward2xRewardedAdEnabled}};
    // The controller and the analysis manager may not exist when a dump is taken, so their keys
    // are simply absent then. The policy and flag values above are statics and need no such check.
    if (AdController* c = AdController::instance.get()) {
        j["controller"] = {{"isSdkInitialized", c->isSdkInitialized},
                           {"isBannerAdShowing", c->isBannerAdShowing},
                           {"interstitialReady", c->IsInterstitialAdAvailable()},
                           {"rewardedReady", c->IsRewardedAdAvailable()},
                           {"interstitialRetryAttempt", c->interstitialRetryAttempt},
                           {"rewardedRetryAttempt", c->rewardedRetryAttempt}};
    }
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) j["sendAnalytics"] = m->sendAnalytics;
    j["overlayShowing"] = AdOverlay::IsShowing();
    return j;
}

template <class T>
T* OnSurvivor(const char* name) {
    // The object is marked to survive scene changes before the component goes on. The component
    // belongs to the object; the returned pointer is for setting fields while the caller's
    // BuildScope is open.
    Object* o = Object::Create(name);
    Object::DontDestroyOnLoad(o);
    return o->AddComponent<T>();
}
}  // namespace

void StartAdLayer() {
    // One of the two singletons is enough to count as up. The test comes before AddSection, so a
    // repeated call neither registers the dump sections again nor builds a second set of objects.
    if (AdController::instance || KeltoAnalysisManager::Instance) {
        Log::Info("Ad layer already up");
        return;
    }
    StateDump::AddSection("analytics", AnalyticsSection);
    StateDump::AddSection("adLayer", AdLayerSection);

    const ServiceSettings& settings = Services::Settings();
    BuildScope scope;   // every field below is set before anything wakes

    // The analysis manager, the ad controller and the device rules share one object: both
    // look the device rules up there.
    Object* layer = Object::Create("AdLayer");
    auto* manager = layer->AddComponent<KeltoAnalysisManager>();
    auto* controller = layer->AddComponent<AdController>();
    layer->AddComponent<DeviceSettingsManager>();
    auto* flags = layer->AddComponent<FbRemoteValues>();
    // Set before OnValidate, which therefore runs with the Live status in place.
    controller->adStatus = AdController::AdStatus::Live;
    controller->OnValidate();
    manager->adController = Ref<AdController>(controller);
    manager->analyticsType = KeltoAnalysisManager::AnalyticsType::FIREBASE;
    manager->remote_Data = FbRemoteValues::RemoteEntries(flags);
    // Scene wiring: the remote fetch starts once the analytics start-up has finished.
    Ref<KeltoAnalysisManager> managerRef(manager);
    // The handler keeps a Ref and not the raw pointer: if the manager is gone when the event
    // fires, get() gives null and no fetch starts.
    manager->OnFirebaseInitialized.Add([managerRef] {
        if (auto* m = managerRef.get()) m->FetchFireBase();
    });

    OnSurvivor<AdOverlay>("AdOverlay");

    auto* sessions = OnSurvivor<KeltoSessionAnalyticsManager>("SessionAnalytics");
    sessions->SetAllMarks(true);

    auto* tenjin = OnSurvivor<TenjinSdkInitializer>("TenjinSdk");
    // Still inside the BuildScope, so the key is there when the component wakes.
    tenjin->tenjinKey = settings.keys.attributionApiKey;

    OnSurvivor<InternetAvailabilityTestScript>("InternetAvailability");
    OnSurvivor<PluginCallbacksTest>("PluginCallbacks");
}

// Only statics go back; objects that are still alive are not destroyed. A test has to tear the old
// layer down as well, or StartAdLayer finds the old instances and returns early.
void ResetAdLayerRunState() {
    AdConstants::ResetRunState();
    FbRemoteValues::ResetDefaults();
    AdController::ClearEvents();
    KeltoSessionAnalyticsManager::ClearEvents();
    // A default record means unknown: -1 for each number, empty for both texts.
    DeviceSettingsManager::SetDeviceFacts({});
}

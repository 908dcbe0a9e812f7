/*
 * Keeps the one set of services that the whole program shares and hands out references to them.
 * The first access builds a working local set from default settings, so the accessors can be used
 * before anything is installed. InstallLocalDefaults replaces the complete set, while the other
 * Install methods exchange a single service and leave the settings and the sink as they are.
 * Replacing a service destroys the old one, so a reference or pointer obtained earlier must not be
 * used after that.
 */
#include "services/Services.h"

#include <random>

#include "services/ads/SimulatedAdNetwork.h"
#include "services/alert/InGameNativeAlert.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/analytics/LocalEngineAnalytics.h"
#include "services/analytics/LocalGameAnalytics.h"
#include "services/analytics/LocalRemoteConfig.h"
#include "services/attribution/LocalPurchaseAttribution.h"
#include "services/attribution/LocalRevenueAttribution.h"
#include "services/net/LocalReachability.h"
#include "services/review/InGameStoreReview.h"

namespace {
// The unique_ptr members own the services. The three raw pointers at the end own nothing: they
// view the same objects by their concrete type and are null when another implementation is
// installed.
struct Current {
    ServiceSettings settings;
    std::shared_ptr<AnalyticsSink> sink;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<RemoteConfigService> remote;
    std::unique_ptr<GameAnalyticsService> gameAnalytics;
    std::unique_ptr<RevenueAttributionService> revenueAttribution;
    std::unique_ptr<PurchaseAttributionService> purchaseAttribution;
    std::unique_ptr<EngineAnalyticsService> engineAnalytics;
    std::unique_ptr<StoreReviewService> review;
    std::unique_ptr<NativeAlertService> alert;
    std::unique_ptr<ReachabilityService> reachability;
    SimulatedAdNetwork* simulatedAds = nullptr;
    InGameStoreReview* inGameReview = nullptr;
    InGameNativeAlert* inGameAlert = nullptr;
};

// Fills every member of c. The sink comes first because the analytics and attribution services
// below share it.
void Build(Current& c, const ServiceSettings& settings, const std::string& dataDir, std::uint32_t seed) {
    c.settings = settings;
    std::string file = settings.analytics.file;
    // A path starting with '/' is used as it is, and any other is put under the data folder:
    // "data" and "analytics.jsonl" give "data/analytics.jsonl". Without a data folder there is no
    // path at all, even for an absolute file name.
    std::string path = dataDir.empty() || file.empty() ? std::string() : (file[0] == '/' ? file : dataDir + "/" + file);
    c.sink = path.empty() ? std::make_shared<AnalyticsSink>() : std::make_shared<AnalyticsSink>(path);
    c.sink->SetEnabled(settings.analytics.enabled);
    // Set before a service receives the sink, so nothing can be logged through it without the
    // secrets in place.
    c.sink->SetSecrets(settings.Secrets());

    // Held by shared_ptr so that copies of the callback below draw from one sequence; a generator
    // captured by value would repeat its numbers in each copy. The same seed gives the same draws.
    auto rng = std::make_shared<std::mt19937>(seed);
    auto ads = std::make_unique<SimulatedAdNetwork>(settings.ads, [rng] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(*rng);
    });
    // Taken before the move, which leaves `ads` null.
    c.simulatedAds = ads.get();
    c.ads = std::move(ads);
    c.analytics = std::make_unique<LocalAnalyticsService>(c.sink, settings.analytics.enabled, settings.analytics.initLatencySeconds);
    c.remote = std::make_unique<LocalRemoteConfig>(settings.remoteConfig, dataDir);
    c.gameAnalytics = std::make_unique<LocalGameAnalytics>(c.sink, settings.analytics.initLatencySeconds);
    c.revenueAttribution = std::make_unique<LocalRevenueAttribution>(c.sink);
    c.purchaseAttribution = std::make_unique<LocalPurchaseAttribution>(c.sink);
    c.engineAnalytics = std::make_unique<LocalEngineAnalytics>(c.sink);
    auto review = std::make_unique<InGameStoreReview>();
    c.inGameReview = review.get();
    c.review = std::move(review);
    auto alert = std::make_unique<InGameNativeAlert>();
    c.inGameAlert = alert.get();
    c.alert = std::move(alert);
    // Takes only these two overrides from the device settings; the rest remain readable through
    // Settings().
    c.reachability = std::make_unique<LocalReachability>(settings.device.reachability, settings.device.probeReachability);
}

// Built on the first call, and only once, as a function-local static. The empty data folder means
// that this first set has no analytics file path.
Current& State() {
    static Current c = [] {
        Current s;
        Build(s, ServiceSettings{}, "", 1);
        return s;
    }();
    return c;
}
}  // namespace

// The accessors dereference without a check, which holds because Build fills every pointer and the
// Install methods ignore null.
AdNetwork& Services::Ads() { return *State().ads; }
AnalyticsService& Services::Analytics() { return *State().analytics; }
RemoteConfigService& Services::RemoteConfig() { return *State().remote; }
GameAnalyticsService& Services::GameAnalytics() { return *State().gameAnalytics; }
RevenueAttributionService& Services::RevenueAttribution() { return *State().revenueAttribution; }
PurchaseAttributionService& Services::PurchaseAttribution() { return *State().purchaseAttribution; }
EngineAnalyticsService& Services::EngineAnalytics() { return *State().engineAnalytics; }
StoreReviewService& Services::StoreReview() { return *State().review; }
NativeAlertService& Services::NativeAlert() { return *State().alert; }
ReachabilityService& Services::Reachability() { return *State().reachability; }
// Null once InstallAds has put in a network of another type, so callers must check it.
SimulatedAdNetwork* Services::SimulatedAds() { return State().simulatedAds; }
InGameStoreReview* Services::InGameReview() { return State().inGameReview; }
InGameNativeAlert* Services::InGameAlert() { return State().inGameAlert; }
AnalyticsSink& Services::Sink() { return *State().sink; }
const ServiceSettings& Services::Settings() { return State().settings; }

void Services::InstallLocalDefaults(const ServiceSettings& settings, const std::string& dataDir, std::uint32_t seed) {
    Current next;
    Build(next, settings, dataDir, seed);
    // The new set is complete before the old one is touched, so an exception while building leaves
    // the current services in place. The assignment goes member by member in declaration order, so
    // a service destroyed during it may find others already replaced.
    State() = std::move(next);  // the previous services go here
}

void Services::InstallFromDataDir(const std::string& dataDir, std::uint32_t seed) {
    // The folder serves twice: to find the settings file and as the base for the files that the
    // settings name.
    InstallLocalDefaults(ServiceSettings::Load(dataDir), dataDir, seed);
}

// The same arguments as the first build in State(), so the random draws start again from seed 1.
void Services::Reset() { InstallLocalDefaults(ServiceSettings{}, "", 1); }

void Services::InstallAds(std::unique_ptr<AdNetwork> ads) {
    // Null is ignored and the current network stays, as Ads() must have an object to return.
    if (!ads) return;
    auto& c = State();
    // Must follow each exchange, or the pointer would still lead to the network destroyed by the
    // next line. The cast gives null for any other kind of network.
    c.simulatedAds = dynamic_cast<SimulatedAdNetwork*>(ads.get());
    c.ads = std::move(ads);
}

void Services::InstallAnalytics(std::unique_ptr<AnalyticsService> s) {
    // Only this service changes; the others keep the sink they were built with.
    if (s) State().analytics = std::move(s);
}
void Services::InstallRemoteConfig(std::unique_ptr<RemoteConfigService> s) {
    if (s) State().remote = std::move(s);
}
void Services::InstallGameAnalytics(std::unique_ptr<GameAnalyticsService> s) {
    if (s) State().gameAnalytics = std::move(s);
}
void Services::InstallRevenueAttribution(std::unique_ptr<RevenueAttributionService> s) {
    if (s) State().revenueAttribution = std::move(s);
}
void Services::InstallPurchaseAttribution(std::unique_ptr<PurchaseAttributionService> s) {
    if (s) State().purchaseAttribution = std::move(s);
}
void Services::InstallEngineAnalytics(std::unique_ptr<EngineAnalyticsService> s) {
    if (s) State().engineAnalytics = std::move(s);
}
void Services::InstallStoreReview(std::unique_ptr<StoreReviewService> s) {
    if (!s) return;
    auto& c = State();
    // Refreshed before the move, while `s` still holds the object.
    c.inGameReview = dynamic_cast<InGameStoreReview*>(s.get());
    c.review = std::move(s);
}
void Services::InstallNativeAlert(std::unique_ptr<NativeAlertService> s) {
    if (!s) return;
    auto& c = State();
    // Kept in step with `alert` as in InstallAds: the typed view is either the installed object or
    // null.
    c.inGameAlert = dynamic_cast<InGameNativeAlert*>(s.get());
    c.alert = std::move(s);
}
void Services::InstallReachability(std::unique_ptr<ReachabilityService> s) {
    // Replaces the service built from the device overrides, so those no longer decide the answer.
    if (s) State().reachability = std::move(s);
}

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "services/ServiceSettings.h"
#include "services/ads/AdNetwork.h"
#include "services/alert/NativeAlertService.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/EngineAnalyticsService.h"
#include "services/analytics/GameAnalyticsService.h"
#include "services/analytics/RemoteConfigService.h"
#include "services/attribution/PurchaseAttributionService.h"
#include "services/attribution/RevenueAttributionService.h"
#include "services/net/ReachabilityService.h"
#include "services/review/StoreReviewService.h"

class SimulatedAdNetwork;
class InGameStoreReview;
class InGameNativeAlert;

// The current implementation of every service. Until InstallLocalDefaults runs, the local
// defaults with default settings and an in-memory analytics sink are in place, so there is
// always a service to call. Fetch the service at each use rather than keeping the reference:
// installing another one destroys the previous.
class Services {
public:
    static AdNetwork& Ads();
    static AnalyticsService& Analytics();
    static RemoteConfigService& RemoteConfig();
    static GameAnalyticsService& GameAnalytics();
    static RevenueAttributionService& RevenueAttribution();
    static PurchaseAttributionService& PurchaseAttribution();
    static EngineAnalyticsService& EngineAnalytics();
    static StoreReviewService& StoreReview();
    static NativeAlertService& NativeAlert();
    static ReachabilityService& Reachability();

    // The local defaults that the game's UI draws; null while a test double replaces them.
    static SimulatedAdNetwork* SimulatedAds();
    static InGameStoreReview* InGameReview();
    static InGameNativeAlert* InGameAlert();

    // Where the local analytics services write.
    static AnalyticsSink& Sink();
    static const ServiceSettings& Settings();

    // Replaces every service with its local default. Files live under `dataDir` (an empty
    // one keeps analytics in memory); `seed` makes the simulated ad network repeatable.
    static void InstallLocalDefaults(const ServiceSettings& settings, const std::string& dataDir, std::uint32_t seed = 1);
    // Reads services.json from the data folder, then InstallLocalDefaults.
    static void InstallFromDataDir(const std::string& dataDir, std::uint32_t seed = 1);
    // Back to the start state (default settings, in-memory sink), e.g. between tests.
    static void Reset();

    // Test doubles: each replaces one service and leaves the others.
    static void InstallAds(std::unique_ptr<AdNetwork> ads);
    static void InstallAnalytics(std::unique_ptr<AnalyticsService> analytics);
    static void InstallRemoteConfig(std::unique_ptr<RemoteConfigService> remote);
    static void InstallGameAnalytics(std::unique_ptr<GameAnalyticsService> gameAnalytics);
    static void InstallRevenueAttribution(std::unique_ptr<RevenueAttributionService> attribution);
    static void InstallPurchaseAttribution(std::unique_ptr<PurchaseAttributionService> attribution);
    static void InstallEngineAnalytics(std::unique_ptr<EngineAnalyticsService> engineAnalytics);
    static void InstallStoreReview(std::unique_ptr<StoreReviewService> review);
    static void InstallNativeAlert(std::unique_ptr<NativeAlertService> alert);
    static void InstallReachability(std::unique_ptr<ReachabilityService> reachability);
};

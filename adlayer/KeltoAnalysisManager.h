#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adlayer/AdController.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "flags/FirebaseRemoteData.h"
#include "services/ads/AdTypes.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/RemoteConfigService.h"

class GameAnalyticsService;

// Brings the analytics services up at launch and then starts the ad layer, fetches the
// remote configuration and hands each value to the entries that registered for it, and
// turns ad impressions, paid revenue and the game's custom events into analytics events.
// Sits on one object with AdController and DeviceSettingsManager.
//
// Launch order: Start -> analytics dependency check -> OnFirebaseInitialized (-> remote fetch,
// game-analytics start) -> game analytics ready -> AdController::StartAdController.
class KeltoAnalysisManager : public Component {
public:
    enum class AnalyticsType { ENGINE = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3, FIREBASE_AND_GAMEANALYTICS = 4 };

    static inline Ref<KeltoAnalysisManager> Instance;
    // The registered manager; logs an error when there is none.
    static KeltoAnalysisManager* instance();

    Ref<AdController> adController;
    AnalyticsType analyticsType = AnalyticsType::FIREBASE;
    std::vector<FirebaseRemoteData> remote_Data;
    std::optional<FirebaseRemoteData> remote_adsSettings;
    std::optional<FirebaseRemoteData> remote_LowEndDevices;
    Event<> OnFirebaseInitialized;
    Event<> OnRemoteConfigInitialized;
    bool sendAnalytics = false;

    static constexpr const char* kDeviceSettingsKey = "Device_Settings";
    static constexpr const char* kLowEndDevicesKey = "LowEndDevices";
    static constexpr const char* kAdValuePrefix = "tROAS";
    // A JSON remote value bigger or deeper than this is refused; the entry keeps its value.
    static constexpr size_t kMaxJsonValueBytes = 64 * 1024;
    static constexpr int kMaxJsonValueDepth = 16;
    // A start-up service that has not answered after this long counts as failed, so the
    // ads still start (unscaled seconds).
    static constexpr float kStartupTimeoutSeconds = 10;

    void CustomEvent(const std::string& eventName);
    void AdAnalysis(AdController::AdType type);
    void AdAnalysis(AdController::BannerAdTypes type);
    void AdAnalysis(const std::string& adType);
    // Unit ids leave the app only masked (their last four characters).
    void PaidAdAnalytics(const std::string& adString, const AdInfo& adInfo);
    void FetchFireBase();
    void setAdValue(const std::string& str, const std::string& val);
    std::string getAdValue(const std::string& str);

    void InitGameAnalytics();
    void OnGameAnalyticsInitialized(bool success);
    void SetupPluginRemoteData();
    void OnFetchAdsSettings(FirebaseRemoteData& entry);
    void OnFetchLowEndDevicesSettings(FirebaseRemoteData& entry);
    void OnRemoteDataFetched();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "KeltoAnalysisManager"; }

private:
    void firebaseAnalysis();
    void FetchComplete(FetchOutcome outcome);
    // Stores the value in the entry by its type; false (and logged) when it cannot be read so.
    bool StoreValue(FirebaseRemoteData& entry, const std::string& key, const RemoteValue& value);

    void OnDependencies(DependencyStatus status);
    void RaiseFirebaseInitialized();

    bool registered_ = false;
    bool firebaseDone_ = false;
    bool gameAnalyticsDone_ = false;
    int gameAnalyticsSubscription_ = 0;
    GameAnalyticsService* gameAnalyticsService_ = nullptr;
    std::weak_ptr<int> gameAnalyticsAlive_;   // expires with that service
};

#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Denied, Granted };

// Result of the start-up check of the analytics service.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// The analytics and crash-report service. Events leave as named records with typed
// parameters; the dependency check answers later, on the main thread.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCrashReportCollectionEnabled(bool enabled) = 0;
    // A parameterless event passes {}.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
};

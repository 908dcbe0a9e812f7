#pragma once
#include <memory>

#include "services/LifeToken.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsSink.h"

// Local analytics: events go to the shared sink tagged "analytics". The dependency check
// answers Available after the configured latency, or UnavailableDisabled when analytics is
// switched off in the settings.
class LocalAnalyticsService : public AnalyticsService {
public:
    LocalAnalyticsService(std::shared_ptr<AnalyticsSink> sink, bool enabled, double latencySeconds);

    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override { consent_ = consent; }
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCrashReportCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

    const std::map<ConsentType, ConsentStatus>& Consent() const { return consent_; }
    bool CrashReportCollectionEnabled() const { return crashReports_; }

private:
    std::shared_ptr<AnalyticsSink> sink_;
    bool enabled_;
    double latency_;
    std::map<ConsentType, ConsentStatus> consent_;
    bool crashReports_ = false;
    LifeToken token_;
};

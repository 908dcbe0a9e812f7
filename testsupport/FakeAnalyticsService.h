#pragma once
#include <string>
#include <vector>

#include "services/LifeToken.h"
#include "services/analytics/AnalyticsService.h"

// Test double of the analytics service: the test picks the dependency answer and its delay
// (or none at all) and reads back what was logged.
class FakeAnalyticsService : public AnalyticsService {
public:
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyLatencySeconds = 0;
    bool answerDependencyCheck = true;

    void SetConsent(const std::map<ConsentType, ConsentStatus>& c) override { consent = c; }
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCrashReportCollectionEnabled(bool enabled) override { crashReports = enabled; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override {
        events.push_back({"analytics", name, params, 0});
    }

    int CountOf(const std::string& name) const;

    std::map<ConsentType, ConsentStatus> consent;
    bool crashReports = false;
    int dependencyChecks = 0;
    std::vector<AnalyticsEvent> events;

private:
    LifeToken token_;
};

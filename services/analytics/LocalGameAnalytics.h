#pragma once
#include <memory>

#include "services/LifeToken.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/GameAnalyticsService.h"

// Local game analytics: initialises after the configured latency and writes design events to
// the shared sink tagged "game_analytics". Events sent before initialisation are written too.
class LocalGameAnalytics : public GameAnalyticsService {
public:
    LocalGameAnalytics(std::shared_ptr<AnalyticsSink> sink, double latencySeconds);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) override;
    void NewDesignEvent(const std::string& eventName) override;

    // What the tracking request answers; a desktop has no such prompt.
    TrackingAuthorization trackingAnswer = TrackingAuthorization::Authorized;

private:
    std::shared_ptr<AnalyticsSink> sink_;
    double latency_;
    bool initializing_ = false;
    bool initialized_ = false;
    LifeToken token_;
};

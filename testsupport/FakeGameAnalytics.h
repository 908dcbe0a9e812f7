#pragma once
#include <string>
#include <vector>

#include "services/LifeToken.h"
#include "services/analytics/GameAnalyticsService.h"

// Test double of game analytics: the test sets the initialisation result and delay (or no
// answer) and the tracking answer, and reads back the design events.
class FakeGameAnalytics : public GameAnalyticsService {
public:
    bool initSuccess = true;
    bool answerInitialize = true;
    double initLatencySeconds = 0;
    TrackingAuthorization trackingAnswer = TrackingAuthorization::Authorized;

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) override;
    void NewDesignEvent(const std::string& eventName) override { designEvents.push_back(eventName); }

    int initializeCalls = 0;
    int trackingRequests = 0;
    std::vector<std::string> designEvents;

private:
    bool initialized_ = false;
    LifeToken token_;
};

#pragma once
#include <functional>
#include <string>

#include "services/ServiceEvent.h"

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

// The game-analytics service: initialise, then design events by name.
class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;

    // Raised once initialisation ends, with whether it succeeded.
    ServiceEvent<bool> onInitialized;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks the player for tracking permission (a phone feature); the answer comes later.
    virtual void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
};

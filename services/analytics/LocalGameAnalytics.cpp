/*
 * Simulates an analytics start-up and forwards design events to the sink. Initialize and the
 * tracking request answer later through MainThread, and each queued callback first checks a life
 * token, since this object may be gone by then.
 */
#include "services/analytics/LocalGameAnalytics.h"

#include "engine/Log.h"
#include "engine/MainThread.h"

LocalGameAnalytics::LocalGameAnalytics(std::shared_ptr<AnalyticsSink> sink, double latencySeconds)
    : sink_(std::move(sink)), latency_(latencySeconds) {}

void LocalGameAnalytics::Initialize() {
    if (initializing_ || initialized_) return;  // the notification comes once
    initializing_ = true;
    MainThread::PostAfter(latency_, [this, alive = token_.Get()] {
        if (!alive.Alive()) return;
        // Both flags change before the event is raised, so a handler that asks IsInitialized
        // already sees true.
        initializing_ = false;
        initialized_ = true;
        onInitialized.Raise(true);
    });
}

void LocalGameAnalytics::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) {
    // The answer is copied now; changing trackingAnswer afterwards affects only later requests.
    MainThread::Post([alive = token_.Get(), answer = std::move(answer), a = trackingAnswer] {
        if (alive.Alive() && answer) answer(a);
    });
}

void LocalGameAnalytics::NewDesignEvent(const std::string& eventName) {
    if (eventName.empty()) {
        Log::WarnOnce("game_analytics.empty-name", "game analytics: a design event without a name was dropped");
        return;
    }
    sink_->Write("game_analytics", eventName);
}

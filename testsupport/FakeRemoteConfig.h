#pragma once
#include <deque>

#include "services/LifeToken.h"
#include "services/analytics/RemoteConfigService.h"

// Test double of remote configuration: each fetch follows a script (status, reason, values,
// latency, or no answer at all); the values of a successful fetch become active on Activate.
class FakeRemoteConfig : public RemoteConfigService {
public:
    struct FetchScript {
        LastFetchStatus status = LastFetchStatus::Success;
        FetchFailureReason reason = FetchFailureReason::None;
        FetchOutcome outcome = FetchOutcome::Completed;
        RemoteValues values;
        double latencySeconds = 0;
        bool answers = true;
    };
    static FetchScript Success(RemoteValues values, double latencySeconds = 0) {
        return {LastFetchStatus::Success, FetchFailureReason::None, FetchOutcome::Completed, std::move(values), latencySeconds, true};
    }
    static FetchScript Failure(FetchFailureReason reason, double latencySeconds = 0) {
        return {LastFetchStatus::Failure, reason, FetchOutcome::Faulted, {}, latencySeconds, true};
    }
    static FetchScript Pending(double latencySeconds = 0) {
        return {LastFetchStatus::Pending, FetchFailureReason::None, FetchOutcome::Completed, {}, latencySeconds, true};
    }

    // Scripts of the next fetches in order; `defaultFetch` when none is queued.
    void QueueFetch(FetchScript script) { queued_.push_back(std::move(script)); }
    FetchScript defaultFetch = Failure(FetchFailureReason::Error);

    void Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
    void Activate(std::function<void(bool)> done) override;
    RemoteConfigInfo Info() const override { return info_; }
    RemoteValues AllValues() const override { return active_; }

    // Makes values active at once, as if fetched and activated earlier.
    void SetActiveValues(RemoteValues values) { active_ = std::move(values); }
    void SetThrottledEndTime(std::chrono::system_clock::time_point t) { info_.throttledEndTime = t; }

    int fetches = 0;
    int activations = 0;
    double lastCacheExpiry = -1;

private:
    std::deque<FetchScript> queued_;
    RemoteConfigInfo info_;
    RemoteValues fetched_;
    bool fetchedNew_ = false;
    RemoteValues active_;
    LifeToken token_;
};

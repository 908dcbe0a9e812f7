/*
 * Plays one script per fetch and keeps fetched values apart from the active ones until Activate
 * copies them.
 */
#include "testsupport/FakeRemoteConfig.h"

#include "engine/MainThread.h"

void FakeRemoteConfig::Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) {
    ++fetches;
    lastCacheExpiry = cacheExpirySeconds;
    FetchScript s = defaultFetch;
    // Queued scripts are used up in order, including one that gives no answer.
    if (!queued_.empty()) {
        s = std::move(queued_.front());
        queued_.pop_front();
    }
    if (!s.answers) return;
    MainThread::PostAfter(s.latencySeconds, [this, alive = token_.Get(), s, done = std::move(done)] {
        if (!alive.Alive()) return;
        info_.lastFetchStatus = s.status;
        info_.lastFetchFailureReason = s.reason;
        // Another status leaves earlier fetched values and fetchTime alone.
        if (s.status == LastFetchStatus::Success) {
            fetched_ = s.values;
            fetchedNew_ = true;
            info_.fetchTime = std::chrono::system_clock::now();
        }
        if (done) done(s.outcome);
    });
}

void FakeRemoteConfig::Activate(std::function<void(bool)> done) {
    ++activations;
    // Read before the flag is cleared: a repeated Activate without a new fetch reports false.
    bool changed = fetchedNew_;
    if (fetchedNew_) active_ = fetched_;
    fetchedNew_ = false;
    MainThread::Post([alive = token_.Get(), done = std::move(done), changed] {
        if (alive.Alive() && done) done(changed);
    });
}

/*
 * Posts scripted answers to the main thread; the initialisation result is fixed at the call, but
 * IsInitialized changes when the post runs.
 */
#include "testsupport/FakeGameAnalytics.h"

#include "engine/MainThread.h"

void FakeGameAnalytics::Initialize() {
    ++initializeCalls;
    if (!answerInitialize) return;
    MainThread::PostAfter(initLatencySeconds, [this, alive = token_.Get(), ok = initSuccess] {
        if (!alive.Alive()) return;
        // Set before raising, so handlers see the new state.
        initialized_ = ok;
        onInitialized.Raise(ok);
    });
}

void FakeGameAnalytics::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) {
    ++trackingRequests;
    MainThread::Post([alive = token_.Get(), answer = std::move(answer), a = trackingAnswer] {
        if (alive.Alive() && answer) answer(a);
    });
}

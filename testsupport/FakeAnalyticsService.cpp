/*
 * Counts each dependency check even when it goes unanswered, and fixes the reply at the call, so
 * changing dependencyStatus afterwards leaves a pending answer as it was.
 */
#include "testsupport/FakeAnalyticsService.h"

#include "engine/MainThread.h"

void FakeAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++dependencyChecks;
    if (!answerDependencyCheck) return;
    MainThread::PostAfter(dependencyLatencySeconds, [alive = token_.Get(), done = std::move(done), s = dependencyStatus] {
        if (alive.Alive() && done) done(s);
    });
}

int FakeAnalyticsService::CountOf(const std::string& name) const {
    int n = 0;
    for (auto& e : events) n += e.name == name;
    return n;
}

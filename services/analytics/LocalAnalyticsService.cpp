/*
 * Passes named events on to the shared sink and answers the dependency check through a delayed
 * main-thread task.
 */
#include "services/analytics/LocalAnalyticsService.h"

#include "engine/Log.h"
#include "engine/MainThread.h"

LocalAnalyticsService::LocalAnalyticsService(std::shared_ptr<AnalyticsSink> sink, bool enabled, double latencySeconds)
    : sink_(std::move(sink)), enabled_(enabled), latency_(latencySeconds) {}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Settled at the time of the call; the delay affects when the answer arrives, not what it is.
    DependencyStatus status = enabled_ ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
    // The token is tested when the task runs, so an answer due after the service is gone is
    // dropped.
    MainThread::PostAfter(latency_, [alive = token_.Get(), done = std::move(done), status] {
        if (alive.Alive() && done) done(status);
    });
}

void LocalAnalyticsService::SetCrashReportCollectionEnabled(bool enabled) {
    // Compared before the new value is stored, so repeating the same setting logs nothing.
    if (enabled != crashReports_) Log::Info(enabled ? "analytics: crash report collection on" : "analytics: crash report collection off");
    crashReports_ = enabled;
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    if (name.empty()) {
        Log::WarnOnce("analytics.empty-name", "analytics: an event without a name was dropped");
        return;
    }
    sink_->Write("analytics", name, params);
}

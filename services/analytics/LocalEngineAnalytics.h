/*
 * Passes each custom event straight to a sink it shares with other holders, leaving name and
 * parameters unchanged.
 */
#pragma once
#include <memory>

#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/EngineAnalyticsService.h"

// Engine analytics to the shared sink, tagged "engine".
class LocalEngineAnalytics : public EngineAnalyticsService {
public:
    explicit LocalEngineAnalytics(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& data) override {
        // No null check here, so the constructor needs a real sink.
        sink_->Write("engine", name, data);
    }

private:
    std::shared_ptr<AnalyticsSink> sink_;
};

#pragma once
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"

// The engine's own analytics: custom events with a list of named values.
class EngineAnalyticsService {
public:
    virtual ~EngineAnalyticsService() = default;
    virtual void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& data) = 0;
};

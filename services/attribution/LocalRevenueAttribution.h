/*
 * Copies each ad revenue record into one sink event, field by field, keeping no state between
 * calls.
 */
#pragma once
#include <memory>

#include "services/analytics/AnalyticsSink.h"
#include "services/attribution/RevenueAttributionService.h"

// Ad revenue records to the shared sink as "ad_revenue", tagged "attribution_revenue".
class LocalRevenueAttribution : public RevenueAttributionService {
public:
    explicit LocalRevenueAttribution(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}
    void TrackAdRevenue(const AdRevenueRecord& r) override {
        // Revenue and currency go out as given, with no conversion or range check, so callers must
        // supply a matching pair.
        sink_->Write("attribution_revenue", "ad_revenue",
                     {{"source", r.source}, {"revenue", r.revenue}, {"currency", r.currency},
                      {"network", r.network}, {"ad_unit", r.adUnit}, {"placement", r.placement}});
    }

private:
    std::shared_ptr<AnalyticsSink> sink_;
};

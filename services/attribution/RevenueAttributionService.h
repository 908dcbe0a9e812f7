#pragma once
#include <string>

// One paid ad impression for the revenue attribution service.
struct AdRevenueRecord {
    std::string source;       // who reports it, e.g. the mediation network's name
    double revenue = 0;
    std::string currency = "USD";
    std::string network;
    std::string adUnit;
    std::string placement;
};

// The attribution service that records ad revenue.
class RevenueAttributionService {
public:
    virtual ~RevenueAttributionService() = default;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

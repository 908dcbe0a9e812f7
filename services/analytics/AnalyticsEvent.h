#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A typed event parameter. Integers are 64-bit; a string literal selects the text alternative.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

// One event as the shared sink records it. `source` tells which service sent it
// ("analytics", "game_analytics", "attribution_revenue", "attribution", "engine").
struct AnalyticsEvent {
    std::string source;
    std::string name;
    std::vector<AnalyticsParameter> params;
    double time = 0;  // main-thread clock (unscaled seconds) when written

    const AnalyticsValue* Find(const std::string& param) const {
        for (auto& p : params)
            if (p.name == param) return &p.value;
        return nullptr;
    }
};

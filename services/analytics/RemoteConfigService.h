#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/RemoteValue.h"

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
// How the fetch request itself ended; the info says why.
enum class FetchOutcome { Completed, Faulted, Cancelled };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending also before the first fetch ends
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};         // of the last successful fetch
    std::chrono::system_clock::time_point throttledEndTime{};  // when throttled
};

using RemoteValues = std::vector<std::pair<std::string, RemoteValue>>;

// Remote configuration: Fetch gets the values, Activate makes them the ones AllValues
// returns. Completions arrive later on the main thread. While any fetch is still in flight
// the info's status is Pending.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // cacheExpirySeconds 0 always asks the source; more may answer from the last fetch.
    virtual void Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) = 0;
    // The fetched values become active at once; `done` (may be empty) learns whether anything changed.
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    virtual RemoteConfigInfo Info() const = 0;
    // The active values in the order the source lists them.
    virtual RemoteValues AllValues() const = 0;

    std::optional<RemoteValue> GetValue(const std::string& key) const {
        for (auto& [k, v] : AllValues())
            if (k == key) return v;
        return std::nullopt;
    }
};

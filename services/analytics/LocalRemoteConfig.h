#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/LifeToken.h"
#include "services/ServiceSettings.h"
#include "services/analytics/HttpGet.h"
#include "services/analytics/RemoteConfigFile.h"
#include "services/analytics/RemoteConfigService.h"

// Local remote configuration: fetches a JSON document from a file or an http:// URL.
// A file is read at the request and answered after the configured latency; an http fetch
// runs on a worker thread that the main thread polls (nothing is posted from the worker).
// A fetch sooner than the minimum interval after the previous one fails as throttled.
// Values persist for the run only: each launch starts from the built-in defaults.
class LocalRemoteConfig : public RemoteConfigService {
public:
    // `source` is a path (relative ones are taken from `dataDir`; with no data folder they
    // are not read at all) or an http(s):// URL.
    LocalRemoteConfig(const ServiceSettings::RemoteConfig& settings, const std::string& dataDir);
    ~LocalRemoteConfig() override;

    void Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
    void Activate(std::function<void(bool)> done) override;
    RemoteConfigInfo Info() const override;
    RemoteValues AllValues() const override { return active_; }

    const std::string& Source() const { return source_; }
    int FetchesInFlight() const { return inFlight_; }

    static constexpr double PollSeconds = 0.02;

private:
    struct Outcome {
        bool ok = false;
        FetchFailureReason reason = FetchFailureReason::Error;
        RemoteValues values;
    };
    struct HttpJob {
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        HttpGet::Result result;
        std::thread worker;
    };
    Outcome FromText(const std::string& text);
    Outcome Failed(const std::string& why, FetchFailureReason reason = FetchFailureReason::Error);
    void Finish(Outcome outcome, const std::function<void(FetchOutcome)>& done);
    void Poll(std::shared_ptr<HttpJob> job, std::function<void(FetchOutcome)> done);
    std::string SourceLabel() const;

    ServiceSettings::RemoteConfig settings_;
    std::string source_;
    bool isHttp_ = false;
    int inFlight_ = 0;
    std::optional<double> lastFetchStart_;    // main-thread clock
    std::optional<double> lastSuccessAt_;
    RemoteConfigInfo info_;
    RemoteValues fetched_;
    bool fetchedNew_ = false;
    RemoteValues active_;
    std::vector<std::shared_ptr<HttpJob>> jobs_;
    LifeToken token_;
};

/*
 * Fetches a configuration document, holds its values as pending and swaps them in on request.
 * Fetch first tries the recent result, then the throttle, then the file or URL; whichever path it
 * takes, the result reaches Finish in a later main-thread callback. Finish fills fetched_, and
 * only Activate copies that to active_, which callers read. inFlight_ rises when a request is
 * queued and falls in Finish, so the two must stay paired.
 */
#include "services/analytics/LocalRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"
#include "services/analytics/BrowserFetch.h"
#include "engine/MainThread.h"
#include "services/JsonLimits.h"

namespace {
// The prefix must be given in lower case, because only the characters of s are lowered before
// comparing.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

LocalRemoteConfig::LocalRemoteConfig(const ServiceSettings::RemoteConfig& settings, const std::string& dataDir)
    : settings_(settings) {
    const std::string& src = settings.source;
    isHttp_ = StartsWithNoCase(src, "http://") || StartsWithNoCase(src, "https://");
    // Without a data folder a relative file has no home: never read the working directory.
    if (isHttp_ || src.empty() || src[0] == '/') source_ = src;
    else if (!dataDir.empty()) source_ = dataDir + "/" + src;
}

LocalRemoteConfig::~LocalRemoteConfig() {
    // Every job is told to cancel before the first join, so the workers wind down together instead
    // of one after another. The joins are needed because destroying a joinable std::thread ends
    // the program.
    for (auto& job : jobs_) job->cancel = true;
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
}

std::string LocalRemoteConfig::SourceLabel() const { return isHttp_ ? HttpGet::Label(source_) : source_; }

// Logs and builds a failed outcome but changes no stored state; that is left to Finish, so a
// failure counts only when its callback runs.
LocalRemoteConfig::Outcome LocalRemoteConfig::Failed(const std::string& why, FetchFailureReason reason) {
    Log::Warning("remote config " + SourceLabel() + ": " + why + "; the defaults hold");
    Outcome o;
    o.reason = reason;
    return o;
}

LocalRemoteConfig::Outcome LocalRemoteConfig::FromText(const std::string& text) {
    auto parsed = RemoteConfigFile::Parse(text, SourceLabel());
    if (!parsed.ok) return Failed(parsed.error);
    Outcome o;
    o.ok = true;
    o.reason = FetchFailureReason::None;
    o.values = std::move(parsed.values);
    return o;
}

void LocalRemoteConfig::Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) {
    double now = MainThread::Now();
    // Queues an outcome that is already known. Even with a zero delay it goes through MainThread,
    // so `done` does not run inside Fetch. The token is tested before `this` is touched.
    auto answer = [this, done](Outcome o, double after) {
        ++inFlight_;
        MainThread::PostAfter(after, [this, alive = token_.Get(), o = std::move(o), done]() mutable {
            if (alive.Alive()) Finish(std::move(o), done);
        });
    };

    if (cacheExpirySeconds > 0 && lastSuccessAt_ && now - *lastSuccessAt_ < cacheExpirySeconds) {
        Outcome cached;
        cached.ok = true;
        cached.reason = FetchFailureReason::None;
        cached.values = fetched_.empty() ? active_ : fetched_;
        return answer(std::move(cached), 0);
    }
    if (settings_.minFetchIntervalSeconds > 0 && lastFetchStart_ &&
        now - *lastFetchStart_ < settings_.minFetchIntervalSeconds) {
        // With a minimum of 60 s and a last start 10 s ago, wait is 50 and the end time is 50000
        // ms from now. Rounding up keeps the announced end from falling before the real one.
        double wait = settings_.minFetchIntervalSeconds - (now - *lastFetchStart_);
        info_.throttledEndTime = std::chrono::system_clock::now() +
                                 std::chrono::milliseconds(static_cast<long long>(std::ceil(wait * 1000)));
        Outcome o;
        o.reason = FetchFailureReason::Throttled;
        Log::Info("remote config: fetch throttled");
        return answer(std::move(o), 0);
    }
    // Set only after the cache and throttle checks, so throttled calls don't prolong the wait. A
    // missing source or malformed URL still counts as a start.
    lastFetchStart_ = now;

    if (source_.empty()) return answer(Failed("no source is set"), 0);
    if (!isHttp_) {
        bool tooBig = false;
        auto text = JsonLimits::ReadFile(source_, RemoteConfigFile::MaxDocumentBytes, &tooBig);
        if (!text) {
            // The error_code overload keeps exists from throwing; a path that can't be examined is
            // reported as not found.
            std::error_code ec;
            std::string why = tooBig ? "larger than " + std::to_string(RemoteConfigFile::MaxDocumentBytes) + " bytes"
                              : std::filesystem::exists(source_, ec) ? "cannot be read"
                                                                     : "not found";
            return answer(Failed(why), settings_.latencySeconds);
        }
        return answer(FromText(*text), settings_.latencySeconds);
    }

    std::string error;
    if (!HttpGet::ParseUrl(source_, &error)) return answer(Failed(error), 0);
    auto job = std::make_shared<HttpJob>();
#ifdef __EMSCRIPTEN__
    // A page has no sockets and no threads: the browser fetches it, polled the same way.
    BrowserFetch::Start(source_, settings_.timeoutSeconds, RemoteConfigFile::MaxDocumentBytes,
                        [job](HttpGet::Result r) {
                            job->result = std::move(r);
                            job->done.store(true, std::memory_order_release);
                        });
#else
    // The worker captures the job and copies of the settings, not `this`, so it shares nothing
    // with the main thread but the job.
    job->worker = std::thread([job, url = source_, timeout = settings_.timeoutSeconds] {
        job->result = HttpGet::Fetch(url, timeout, RemoteConfigFile::MaxDocumentBytes, &job->cancel);
        job->done.store(true, std::memory_order_release);
    });
#endif
    jobs_.push_back(job);
    // This path doesn't use `answer`, so it counts itself; Finish takes the count back.
    ++inFlight_;
    MainThread::PostAfter(PollSeconds, [this, alive = token_.Get(), job, done] {
        if (alive.Alive()) Poll(job, done);
    });
}

void LocalRemoteConfig::Poll(std::shared_ptr<HttpJob> job, std::function<void(FetchOutcome)> done) {
    // The acquire pairs with the release store made after the result is written. Once done reads
    // true, the whole result is visible here; before that it must not be read.
    if (!job->done.load(std::memory_order_acquire)) {
        MainThread::PostAfter(PollSeconds, [this, alive = token_.Get(), job, done] {
            if (alive.Alive()) Poll(job, done);
        });
        return;
    }
    // The worker sets done as its last step, so this join is brief. A job without a thread is not
    // joinable and skips it.
    if (job->worker.joinable()) job->worker.join();
    jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
    Outcome o = job->result.ok ? FromText(job->result.body) : Failed(job->result.error);
    Finish(std::move(o), done);
}

// A failure leaves fetched_ and active_ as they were. Count and info are updated before `done`
// runs, so a callback that calls Info sees this result, or Pending if another fetch is still
// running.
void LocalRemoteConfig::Finish(Outcome o, const std::function<void(FetchOutcome)>& done) {
    --inFlight_;
    if (o.ok) {
        fetched_ = std::move(o.values);
        fetchedNew_ = true;
        lastSuccessAt_ = MainThread::Now();
        info_.fetchTime = std::chrono::system_clock::now();
    }
    info_.lastFetchFailureReason = o.ok ? FetchFailureReason::None : o.reason;
    info_.lastFetchStatus = o.ok ? LastFetchStatus::Success : LastFetchStatus::Failure;
    if (done) done(o.ok ? FetchOutcome::Completed : FetchOutcome::Faulted);
}

RemoteConfigInfo LocalRemoteConfig::Info() const {
    RemoteConfigInfo i = info_;
    // Pending is laid over a copy, so the stored status of the last finished fetch survives.
    if (inFlight_ > 0) i.lastFetchStatus = LastFetchStatus::Pending;
    return i;
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
    // True means a fetch has succeeded since the last activation; the values themselves are not
    // compared. A second call with no fetch between them reports false.
    bool changed = fetchedNew_;
    if (fetchedNew_) {
        active_ = fetched_;
        fetchedNew_ = false;
    }
    MainThread::Post([alive = token_.Get(), done = std::move(done), changed] {
        if (alive.Alive() && done) done(changed);
    });
}

#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LogFile.h"
#include "services/analytics/AnalyticsEvent.h"

// Where every analytics service of the local defaults writes: one JSON object per line,
// appended to a file in the data folder and flushed per line, plus a bounded in-memory list
// of the latest events for tests and the state dump. Configured secrets (keys, ad unit ids)
// are replaced before anything is stored, so they never reach the file.
class AnalyticsSink {
public:
    AnalyticsSink() = default;                     // memory only
    // Appended to, created on the first event; past `maxFileBytes` it moves to "<path>.1".
    explicit AnalyticsSink(std::string filePath, size_t maxFileBytes = LogFile::kDefaultMaxBytes);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Off: events are dropped (counted in Dropped()).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Texts replaced by Redacted wherever they occur in a name or a text value. Texts shorter
    // than MinSecretLength are ignored: replacing them would garble ordinary words.
    void SetSecrets(std::vector<std::string> secrets);

    void Write(std::string_view source, std::string_view name, std::vector<AnalyticsParameter> params = {});

    const std::deque<AnalyticsEvent>& Recent() const { return recent_; }
    std::vector<AnalyticsEvent> FromSource(std::string_view source) const;
    size_t Written() const { return written_; }
    size_t Dropped() const { return dropped_; }
    const std::string& Path() const { return path_; }
    void ClearRecent() { recent_.clear(); }

    static std::string ToJsonLine(const AnalyticsEvent& e);

    static constexpr size_t RecentSize = 2000;
    static constexpr size_t MaxTextBytes = 8192;   // longer texts are cut
    static constexpr size_t MaxParams = 64;        // further parameters are dropped
    static constexpr size_t MinSecretLength = 4;
    static constexpr const char* Redacted = "[redacted]";

private:
    std::string Clean(std::string text) const;

    std::string path_;
    LogFile file_;
    size_t maxFileBytes_ = LogFile::kDefaultMaxBytes;
    bool openFailed_ = false;
    bool enabled_ = true;
    std::vector<std::string> secrets_;
    std::deque<AnalyticsEvent> recent_;
    size_t written_ = 0;
    size_t dropped_ = 0;
};

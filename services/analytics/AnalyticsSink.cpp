/*
 * Turns events into cleaned records, written as JSON lines to an optional file and kept in a
 * bounded list in memory. Write strips secrets and cuts long texts through Clean before either
 * destination sees the event. The file is opened on the first enabled write, and if that fails the
 * memory list carries on alone.
 */
#include "services/analytics/AnalyticsSink.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThread.h"

AnalyticsSink::AnalyticsSink(std::string filePath, size_t maxFileBytes)
    : path_(std::move(filePath)), maxFileBytes_(maxFileBytes) {}

AnalyticsSink::~AnalyticsSink() = default;

void AnalyticsSink::SetSecrets(std::vector<std::string> secrets) {
    secrets_.clear();
    for (auto& s : secrets)
        if (s.size() >= MinSecretLength) secrets_.push_back(std::move(s));
    // Longest first, so a secret that contains another is replaced whole.
    std::sort(secrets_.begin(), secrets_.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string AnalyticsSink::Clean(std::string text) const {
    for (auto& secret : secrets_) {
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), Redacted);
            // Continues after the marker, so a secret that is itself part of the marker, such as
            // "redacted", is not found in it again and again.
            at += std::char_traits<char>::length(Redacted);
        }
    }
    // Cut after the replacement; cutting first could leave the front part of a secret at the end,
    // where it no longer matches.
    if (text.size() > MaxTextBytes) text.resize(MaxTextBytes);
    return text;
}

void AnalyticsSink::Write(std::string_view source, std::string_view name, std::vector<AnalyticsParameter> params) {
    if (!enabled_) {
        ++dropped_;
        return;
    }
    AnalyticsEvent e;
    e.source = std::string(source);
    e.name = Clean(std::string(name));
    e.time = MainThread::Now();
    if (params.size() > MaxParams) {
        Log::WarnOnce("analytics.params", "analytics: an event had more than " + std::to_string(MaxParams) +
                                              " parameters; the rest were dropped");
        params.resize(MaxParams);
    }
    for (auto& p : params) {
        p.name = Clean(std::move(p.name));
        if (auto* s = std::get_if<std::string>(&p.value)) *s = Clean(std::move(*s));
    }
    e.params = std::move(params);

    // A failed open is remembered, so a bad path costs one attempt and one warning rather than one
    // per event.
    if (!path_.empty() && !file_.IsOpen() && !openFailed_) {
        if (!file_.Open(path_, maxFileBytes_)) {
            openFailed_ = true;
            Log::Warning("analytics: cannot open " + path_ + " for writing; events are kept in memory only");
        }
    }
    if (file_.IsOpen()) {
        std::string line = ToJsonLine(e);
        line += '\n';
        file_.Append(line);
    }
    ++written_;
    if (recent_.size() >= RecentSize) recent_.pop_front();
    // Moved last, since the JSON line above still reads the event.
    recent_.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsSink::FromSource(std::string_view source) const {
    std::vector<AnalyticsEvent> out;
    for (auto& e : recent_)
        if (e.source == source) out.push_back(e);
    return out;
}

std::string AnalyticsSink::ToJsonLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json j;
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    j["utc"] = stamp;
    j["t"] = e.time;
    j["source"] = e.source;
    j["event"] = e.name;
    // Starts as an object so that an event without parameters gives {} and not null. When a name
    // occurs twice, the later value replaces the earlier one.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& p : e.params)
        std::visit([&](auto& v) { params[p.name] = v; }, p.value);
    j["params"] = std::move(params);
    // Invalid UTF-8 in a text is replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

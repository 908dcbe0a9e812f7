/*
 * Turns a JSON text into a list of key and text pairs. Parse first applies the checks that fail
 * the whole document: size, depth, top-level type and key count. It then walks the members, and
 * one that breaks a rule is logged and skipped without stopping the rest, so ok can be true while
 * rejected is not empty.
 */
#include "services/analytics/RemoteConfigFile.h"

#include "engine/Log.h"
#include "services/JsonLimits.h"

RemoteConfigFile::Result RemoteConfigFile::Parse(std::string_view text, const std::string& label) {
    Result r;
    auto parsed = JsonLimits::Parse(text, MaxDocumentBytes, MaxDocumentDepth);
    if (!parsed.value) {
        r.error = parsed.error;
        return r;
    }
    const auto& root = *parsed.value;
    if (!root.is_object()) {
        r.error = "the top level is not an object of remote keys";
        return r;
    }
    if (root.size() > MaxValues) {
        r.error = "more than " + std::to_string(MaxValues) + " keys";
        return r;
    }
    // The log shortens an overlong key to its first 32 bytes, while rejected keeps it in full.
    auto reject = [&](const std::string& key, const std::string& why) {
        std::string shown = key.size() > MaxKeyBytes ? key.substr(0, 32) + "..." : key;
        Log::Warning("remote config " + label + ": \"" + shown + "\" " + why + "; its default holds");
        r.rejected.push_back(key);
    };
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key.empty() || key.size() > MaxKeyBytes) {
            reject(key, "is not a key of 1 to " + std::to_string(MaxKeyBytes) + " bytes");
            continue;
        }
        if (v.is_null()) {
            reject(key, "is null");
            continue;
        }
        if (JsonLimits::Depth(v) > MaxValueDepth) {
            reject(key, "is nested deeper than " + std::to_string(MaxValueDepth) + " levels");
            continue;
        }
        std::string textValue;
        // A string is taken without its quotes; anything else is dumped without spaces, so true
        // gives "true" and [1, 2] gives "[1,2]". The replace handler substitutes invalid UTF-8,
        // where the default would throw.
        if (v.is_string()) textValue = v.get<std::string>();
        else textValue = v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // Measured on the converted text, so an object counts with its brackets and quotes.
        if (textValue.size() > MaxValueBytes) {
            reject(key, "is larger than " + std::to_string(MaxValueBytes) + " bytes");
            continue;
        }
        r.values.emplace_back(key, RemoteValue(std::move(textValue)));
    }
    r.ok = true;
    return r;
}

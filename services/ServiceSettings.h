#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/net/NetworkReachability.h"

// Settings of the local service stand-ins: one JSON file, "services.json" in the data
// folder, in which every value is optional. A missing file, a bad value or an unknown key is
// logged with the key's name and the default holds. Keys and ids are never logged.
//
//   { "ads": { "initLatencySeconds", "loadLatencySeconds", "fillRate", "failureRate",
//              "displayFailureRate", "adLengthSeconds", "rewardEnabled", "autoClose",
//              "revenuePerImpression", "bannerRefreshSeconds", "sdkKey",
//              "units": { "interstitial", "rewarded", "banner", "mrec", "appOpen" } },
//     "analytics": { "enabled", "file", "initLatencySeconds" },
//     "remoteConfig": { "source", "latencySeconds", "timeoutSeconds", "minFetchIntervalSeconds" },
//     "keys": { "gameAnalyticsGameKey", "gameAnalyticsSecretKey", "attributionApiKey" },
//     "links": { "privacyPolicy" },
//     "device": { "memoryMb", "graphicsMemoryMb", "batteryPercent" (null = unknown level),
//                 "osDescription", "model", "reachability" ("none", "carrier", "lan", "probe") } }
struct ServiceSettings {
    struct AdUnits {
        std::string interstitial = "c1a55ac7000000a1";
        std::string rewarded = "c1a55ac7000000a2";
        std::string banner = "c1a55ac7000000a3";
        std::string mrec = "c1a55ac7000000a4";
        std::string appOpen = "c1a55ac7000000a5";
    };
    struct Ads {
        double initLatencySeconds = 0.5;   // until the simulated network reports it is initialised
        double loadLatencySeconds = 1.0;   // from a load request to its answer
        double fillRate = 0.9;             // chance that a request that did not fail gets an ad
        double failureRate = 0.0;          // chance that a load fails with a network error
        double displayFailureRate = 0.0;   // chance that a show fails to display
        double adLengthSeconds = 5.0;      // countdown of a full-screen ad
        bool rewardEnabled = true;         // rewarded ads report their reward when watched to the end
        bool autoClose = false;            // full-screen ads close themselves when the countdown ends
        double revenuePerImpression = 0.002;  // US dollars reported per impression
        double bannerRefreshSeconds = 30;  // a shown banner or MREC loads a new ad this often; 0 = never
        std::string sdkKey;
        AdUnits units;
    };
    struct Analytics {
        bool enabled = true;               // off: nothing is written and the dependency check fails
        std::string file = "analytics.jsonl";  // in the data folder
        double initLatencySeconds = 0.1;   // dependency check and game-analytics start-up
    };
    struct RemoteConfig {
        std::string source = "remote_config.json";  // a file (relative to the data folder) or an http:// URL
        double latencySeconds = 0.3;       // a file fetch answers after this long
        double timeoutSeconds = 5.0;       // an http fetch gives up after this long
        double minFetchIntervalSeconds = 0;  // a fetch sooner than this after the last one is throttled
    };
    // Addresses the game opens in the browser; only http and https ones are opened.
    struct Links {
        std::string privacyPolicy = "https://classact.example.org/privacy";
    };
    struct Keys {
        std::string gameAnalyticsGameKey;
        std::string gameAnalyticsSecretKey;
        std::string attributionApiKey;
    };
    // Overrides of the device facts that platform/ reads, so device rules can be tried.
    struct DeviceOverrides {
        std::optional<int> memoryMb;
        std::optional<int> graphicsMemoryMb;
        std::optional<int> batteryPercent;  // -1 = an unknown level (null in the file)
        std::optional<std::string> osDescription;
        std::optional<std::string> model;
        std::optional<NetworkReachability> reachability;
        bool probeReachability = false;     // "probe": ask /sys/class/net instead
    };

    Ads ads;
    Analytics analytics;
    RemoteConfig remoteConfig;
    Keys keys;
    Links links;
    DeviceOverrides device;

    static constexpr const char* FileName = "services.json";
    static constexpr size_t MaxFileBytes = 1 << 20;
    static constexpr int MaxDepth = 16;

    // Reads `dataDir`/services.json; every problem is logged and leaves that default.
    static ServiceSettings Load(const std::string& dataDir);
    static ServiceSettings LoadFile(const std::string& path);
    static ServiceSettings FromText(const std::string& text, const std::string& fileLabel);
    static ServiceSettings FromJson(const nlohmann::ordered_json& root, const std::string& fileLabel);

    // Every non-empty key and unit id: what must never be written to the log or analytics.
    std::vector<std::string> Secrets() const;
};

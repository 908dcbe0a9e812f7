#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adlayer/AdController.h"
#include "adlayer/AdLayerStartup.h"
#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "services/Services.h"
#include "testsupport/FakeAdNetwork.h"
#include "testsupport/FakeAnalyticsService.h"
#include "testsupport/FakeGameAnalytics.h"
#include "testsupport/FakeRemoteConfig.h"

// Records what the layer hands to the revenue attribution service.
class CapturingRevenue : public RevenueAttributionService {
public:
    std::vector<AdRevenueRecord> records;
    void TrackAdRevenue(const AdRevenueRecord& r) override { records.push_back(r); }
};

// Records the engine-analytics custom events.
class CapturingEngineAnalytics : public EngineAnalyticsService {
public:
    struct Sent {
        std::string name;
        std::vector<AnalyticsParameter> data;
    };
    std::vector<Sent> events;
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& data) override {
        events.push_back({name, data});
    }
};

// A fresh engine, in-memory store and test doubles of every service the layer talks to,
// with the layer's statics at their start values.
class AdLayerTest : public ::testing::Test {
protected:
    Engine engine;
    FakeAdNetwork* ads = nullptr;
    FakeAnalyticsService* analytics = nullptr;
    FakeRemoteConfig* remote = nullptr;
    FakeGameAnalytics* gameAnalytics = nullptr;
    CapturingRevenue* revenue = nullptr;
    CapturingEngineAnalytics* engineAnalytics = nullptr;

    void SetUp() override { InstallServices(ServiceSettings{}); }

    void InstallServices(const ServiceSettings& settings) {
        Prefs::OpenInMemory();
        Services::InstallLocalDefaults(settings, "", 1);
        auto a = std::make_unique<FakeAdNetwork>();
        ads = a.get();
        Services::InstallAds(std::move(a));
        auto an = std::make_unique<FakeAnalyticsService>();
        analytics = an.get();
        Services::InstallAnalytics(std::move(an));
        auto rc = std::make_unique<FakeRemoteConfig>();
        remote = rc.get();
        Services::InstallRemoteConfig(std::move(rc));
        auto ga = std::make_unique<FakeGameAnalytics>();
        gameAnalytics = ga.get();
        Services::InstallGameAnalytics(std::move(ga));
        auto rv = std::make_unique<CapturingRevenue>();
        revenue = rv.get();
        Services::InstallRevenueAttribution(std::move(rv));
        auto ea = std::make_unique<CapturingEngineAnalytics>();
        engineAnalytics = ea.get();
        Services::InstallEngineAnalytics(std::move(ea));
        ResetAdLayerRunState();
        Log::SetEcho(false);
        Log::ClearLines();
    }

    static AdController* controller() { return AdController::instance.get(); }
    static KeltoAnalysisManager* manager() { return KeltoAnalysisManager::Instance.get(); }

    // Steps frames until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        double end = Time::unscaledTime + seconds;
        while (!done()) {
            if (Time::unscaledTime >= end) return false;
            engine.Step(1.0f / 60.0f);
        }
        return true;
    }

    // The whole start-up chain, until the ad formats are set up and their first loads answered.
    void StartLayer() {
        StartAdLayer();
        ASSERT_TRUE(RunUntil([] { return controller() && controller()->isSdkInitialized; }));
        engine.Run(3);
    }

    static int LogCount(const std::string& fragment) {
        int n = 0;
        for (const auto& l : Log::Lines()) n += l.find(fragment) != std::string::npos;
        return n;
    }
    // Index of the first log line holding `fragment`, or -1.
    static int LogIndex(const std::string& fragment) {
        const auto& lines = Log::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

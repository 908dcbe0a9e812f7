#include "ServiceTestSupport.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "services/ads/SimulatedAdNetwork.h"

namespace {
std::vector<nlohmann::ordered_json> Lines(const std::string& text) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

class AnalyticsSinkTest : public ServiceTest {
protected:
    TempDir dir;
};

TEST_F(AnalyticsSinkTest, EveryServiceWritesJsonLinesTaggedWithItsSource) {
    Services::InstallLocalDefaults(ServiceSettings{}, dir.Path());
    Services::Analytics().LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                     {"value", 0.0125},
                                                     {"count", std::int64_t{3}},
                                                     {"first", true}});
    Services::Analytics().LogEvent("Gameplay_Start", {});
    Services::GameAnalytics().NewDesignEvent("Level_1_Complete");
    Services::RevenueAttribution().TrackAdRevenue({"applovin_max_sdk", 0.02, "USD", "Net", "", "LevelComplete"});
    Services::PurchaseAttribution().SetAppStoreType(AppStoreType::GooglePlay);
    Services::PurchaseAttribution().Connect();
    Services::EngineAnalytics().CustomEvent("Ads_Analysis", {{"0.1.0", "ad_interstitial"}});

    auto lines = Lines(dir.Read("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::pair<std::string, std::string>> tags;
    for (auto& l : lines) tags.emplace_back(l["source"], l["event"]);
    EXPECT_EQ(tags, (std::vector<std::pair<std::string, std::string>>{{"analytics", "ad_impression"},
                                                                      {"analytics", "Gameplay_Start"},
                                                                      {"game_analytics", "Level_1_Complete"},
                                                                      {"attribution_revenue", "ad_revenue"},
                                                                      {"attribution", "connect"},
                                                                      {"engine", "Ads_Analysis"}}));
    auto& p = lines[0]["params"];
    EXPECT_TRUE(p["ad_platform"].is_string());
    EXPECT_TRUE(p["value"].is_number_float());
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0125);
    EXPECT_TRUE(p["count"].is_number_integer());
    EXPECT_TRUE(p["first"].is_boolean());
    // Parameters keep the order they were given in.
    std::vector<std::string> names;
    for (auto it = p.begin(); it != p.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "value", "count", "first"}));
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_DOUBLE_EQ(lines[3]["params"]["revenue"].get<double>(), 0.02);
    EXPECT_EQ(lines[4]["params"]["app_store"], "googleplay");
    EXPECT_EQ(lines[5]["params"]["0.1.0"], "ad_interstitial");
    EXPECT_EQ(Services::Sink().FromSource("analytics").size(), 2u);
}

TEST_F(AnalyticsSinkTest, SwitchedOffWritesNothingAndFailsTheDependencyCheck) {
    ServiceSettings s;
    s.analytics.enabled = false;
    Services::InstallLocalDefaults(s, dir.Path());
    std::optional<DependencyStatus> status;
    Services::Analytics().CheckAndFixDependencies([&](DependencyStatus st) { status = st; });
    Services::Analytics().LogEvent("x", {});
    Services::GameAnalytics().NewDesignEvent("y");
    Advance(1);
    EXPECT_EQ(status, DependencyStatus::UnavailableDisabled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("analytics.jsonl")));
    EXPECT_EQ(Services::Sink().Dropped(), 2u);
}

TEST_F(AnalyticsSinkTest, DependencyCheckAnswersLaterOnTheMainThread) {
    ServiceSettings s;
    s.analytics.initLatencySeconds = 0.3;
    Services::InstallLocalDefaults(s, "");
    std::optional<DependencyStatus> status;
    Services::Analytics().CheckAndFixDependencies([&](DependencyStatus st) { status = st; });
    EXPECT_FALSE(status);
    Advance(0.25);
    EXPECT_FALSE(status);
    Advance(0.1);
    EXPECT_EQ(status, DependencyStatus::Available);
}

TEST_F(AnalyticsSinkTest, KeysAndUnitIdsNeverReachTheFileOrTheLog) {
    ServiceSettings s;
    s.ads.sdkKey = "sdk-key-0123456789abcdefghijklmnopqrstuvwxyz";
    s.ads.units.interstitial = "0123456789abcdef";
    s.ads.units.rewarded = "fedcba9876543210";
    s.keys.attributionApiKey = "ATTRIBUTIONKEY42";
    s.keys.gameAnalyticsSecretKey = "ga-secret-777777";
    s.ads.initLatencySeconds = 0;
    s.ads.loadLatencySeconds = 0;
    s.ads.fillRate = 1;
    s.ads.adLengthSeconds = 1;
    dir.Write("services.json", "{}");
    Services::InstallLocalDefaults(s, dir.Path());
    auto& ads = Services::Ads();
    Services::PurchaseAttribution().SetApiKey(s.keys.attributionApiKey);
    Services::PurchaseAttribution().SubscribeAdImpressions(ads);
    Services::PurchaseAttribution().Connect();
    ads.Callbacks(AdFormat::Rewarded).revenuePaid.Subscribe([](const std::string& unit, const AdInfo& ad) {
        // What the ad layer does with a paid impression: the unit id goes along.
        Services::RevenueAttribution().TrackAdRevenue({"applovin_max_sdk", ad.revenue, "USD", ad.networkName, unit, ad.placement});
        Services::Analytics().LogEvent("ad_impression", {{"ad_unit_name", unit}, {"note", "unit " + unit + " paid"}});
    });
    ads.Initialize();
    Advance(0.1);
    ads.LoadAd(AdFormat::Rewarded, s.ads.units.rewarded);
    Advance(0.1);
    ads.ShowAd(AdFormat::Rewarded, s.ads.units.rewarded, "DoubleCash");
    Advance(1.5);
    Services::SimulatedAds()->CloseOverlay();
    ads.ShowAd(AdFormat::Interstitial, s.ads.units.interstitial, "x");  // fails: not loaded
    Advance(0.1);
    Services::Analytics().LogEvent(s.keys.gameAnalyticsSecretKey, {{s.ads.sdkKey, s.ads.sdkKey}});

    std::string file = dir.Read("analytics.jsonl");
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("ad_revenue"), std::string::npos);
    EXPECT_NE(file.find(AnalyticsSink::Redacted), std::string::npos);
    std::string log = AllLog();
    for (auto& secret : s.Secrets()) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        for (auto& e : Services::Sink().Recent()) {
            EXPECT_EQ(e.name.find(secret), std::string::npos);
            for (auto& p : e.params) {
                EXPECT_EQ(p.name.find(secret), std::string::npos);
                if (auto* t = std::get_if<std::string>(&p.value)) {
                    EXPECT_EQ(t->find(secret), std::string::npos);
                }
            }
        }
    }
}

TEST_F(AnalyticsSinkTest, BadTextAndOversizeEventsAreWrittenSafely) {
    AnalyticsSink sink(dir.File("a.jsonl"));
    std::vector<AnalyticsParameter> many;
    for (int i = 0; i < 100; ++i) many.push_back({"p" + std::to_string(i), std::int64_t{i}});
    sink.Write("analytics", "many", many);
    sink.Write("analytics", "bad\xff", {{"text", std::string("\xc3\x28 broken")}, {"long", std::string(100000, 'a')}});
    auto lines = Lines(dir.Read("a.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"].size(), AnalyticsSink::MaxParams);
    EXPECT_EQ(lines[1]["params"]["long"].get<std::string>().size(), AnalyticsSink::MaxTextBytes);
}

TEST_F(AnalyticsSinkTest, AnUnwritableFileKeepsEventsInMemory) {
    AnalyticsSink sink(dir.File("missing-folder/a.jsonl"));
    sink.Write("analytics", "kept");
    sink.Write("analytics", "kept too");
    EXPECT_EQ(sink.Recent().size(), 2u);
    EXPECT_TRUE(LogHas("cannot open"));
}

TEST_F(AnalyticsSinkTest, AppendsAcrossRuns) {
    for (int run = 0; run < 2; ++run) {
        AnalyticsSink sink(dir.File("a.jsonl"));
        sink.Write("engine", "run" + std::to_string(run));
    }
    auto lines = Lines(dir.Read("a.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "run1");
}

// Days of play must not fill the phone: the file keeps the latest events in two bounded parts.
TEST_F(AnalyticsSinkTest, TheFileIsRotatedAndStaysBounded) {
    constexpr size_t bound = 4096;
    {
        AnalyticsSink sink(dir.File("a.jsonl"), bound);
        for (int i = 0; i < 500; ++i) sink.Write("engine", "event" + std::to_string(i));
    }
    std::string current = dir.Read("a.jsonl"), older = dir.Read("a.jsonl.1");
    EXPECT_LE(current.size(), bound);
    EXPECT_LE(older.size(), bound);
    EXPECT_GT(older.size(), bound / 2);
    auto lines = Lines(current);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "event499") << "the newest event is kept";
    EXPECT_EQ(Lines(older).back()["event"].get<std::string>(),
              "event" + std::to_string(499 - static_cast<int>(lines.size()))) << "no event lost between the parts";
}
}  // namespace

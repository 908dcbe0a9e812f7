/*
 * Tests the analytics side of the ad layer against fakes: the order of the start-up chain, where
 * ad events and revenue go for each analyticsType, how fetched remote values reach the manager's
 * entries, and which texts may appear in logs and events. Tests of the whole layer go through
 * StartLayer or StartAdLayer, while narrower ones use Bare to put a lone manager on an object and
 * call it by hand. The fakes are scripted first, engine frames then let the answers arrive, and
 * the checks read what the fakes and the Log recorded. A fetch result must be queued before the
 * call or start-up that triggers the fetch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdLayerFixture.h"
#include "adlayer/AdsIds.h"
#include "adlayer/FBAnalytics.h"
#include "engine/Object.h"
#include "flags/FbRemoteValues.h"

namespace {

using AnalyticsType = KeltoAnalysisManager::AnalyticsType;

// Bare leaves out the rest of the ad layer, so the tests that use it send events and call
// FetchFireBase themselves.
class AnalyticsManagerTest : public AdLayerTest {
protected:
    // A manager alone on an object, with these entries, started and past its analytics check.
    KeltoAnalysisManager* Bare(std::vector<FirebaseRemoteData> entries = {}) {
        Object* o = Object::Create("Analytics");
        auto* m = o->AddComponent<KeltoAnalysisManager>();
        // The entries go in before the first frame runs, so they are in place when the manager
        // starts.
        m->remote_Data = std::move(entries);
        // Three frames cover the start and the dependency check when the fake answers without
        // added latency. With answerDependencyCheck set to false the manager comes back started
        // but not up, which one test below relies on.
        engine.Run(3);
        return m;
    }
};

TEST_F(AnalyticsManagerTest, TheStartUpChainRunsAnalyticsThenGameAnalyticsThenTheAds) {
    StartLayer();
    int checking = LogIndex("Checking Dependencies");
    int firebase = LogIndex("=================> Firebase Initialized Successfully =================>");
    int ga = LogIndex("GameAnalytics Initialized");
    int rules = LogIndex("<================ Current Ads Settings ================>");
    int sdk = LogIndex("-------- Ad SDK Initialized --------");
    // With the first index at 0 or above, the strict comparisons force the later ones above 0 too,
    // so a negative index for a later line fails as well as a wrong order.
    ASSERT_GE(checking, 0);
    EXPECT_LT(checking, firebase);
    EXPECT_LT(firebase, ga);
    EXPECT_LT(ga, rules);
    EXPECT_LT(rules, sdk);
    EXPECT_EQ(remote->fetches, 1) << "the remote fetch starts when the analytics start-up is done";
    // In Firebase Remote Config a cache expiration of zero asks the server again instead of
    // reusing cached values.
    EXPECT_EQ(remote->lastCacheExpiry, 0);
    EXPECT_TRUE(analytics->crashReports);
    // The size check keeps the loop below from passing on an empty map.
    EXPECT_EQ(analytics->consent.size(), 4u);
    for (auto& [type, status] : analytics->consent) EXPECT_EQ(status, ConsentStatus::Granted);
    EXPECT_TRUE(manager()->sendAnalytics);
}

TEST_F(AnalyticsManagerTest, UnavailableAnalyticsStillStartsGameAnalyticsAndTheAds) {
    // Both services fail in this test. The call count further down shows that GameAnalytics was
    // still tried after the failed dependency check, and the success of StartLayer does not depend
    // on either.
    analytics->dependencyStatus = DependencyStatus::UnavailableMissing;
    gameAnalytics->initSuccess = false;
    StartLayer();
    EXPECT_TRUE(Log::Contains("=================> Firebase Initialization Failed =================>"));
    EXPECT_FALSE(manager()->sendAnalytics);
    EXPECT_EQ(gameAnalytics->initializeCalls, 1);
    // With sendAnalytics false and GameAnalytics not initialized, neither fake may record the
    // event.
    FBAnalytics::CustomEvent("Gameplay_Start");
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(gameAnalytics->designEvents.empty());
}

TEST_F(AnalyticsManagerTest, StartUpServicesThatNeverAnswerDoNotKeepTheAdsFromStarting) {
    analytics->answerDependencyCheck = false;
    gameAnalytics->answerInitialize = false;
    StartAdLayer();
    // After 9.5 simulated seconds without an answer the controller must still be waiting. The
    // RunUntil that follows has to see the SDK come up with both services still silent, so it is a
    // time limit and not an answer that moves the chain on.
    engine.RunFor(9.5);
    EXPECT_FALSE(controller()->started());
    ASSERT_TRUE(RunUntil([] { return controller()->isSdkInitialized; }, 12));
    EXPECT_FALSE(manager()->sendAnalytics);
}

TEST_F(AnalyticsManagerTest, CustomEventsReachBothServicesOnlyOnceAnalyticsIsUp) {
    FBAnalytics::CustomEvent("Early");   // no manager yet: dropped, logged by the accessor
    EXPECT_TRUE(Log::Contains("KeltoAnalysisManager instance is null."));
    // Half a second of latency splits the test in two: the two frames after the start leave the
    // check unanswered, so BeforeReady meets a manager that is not up, and the extra second lets
    // the answer in before Gameplay_Start.
    analytics->dependencyLatencySeconds = 0.5;
    StartAdLayer();
    engine.Run(2);
    FBAnalytics::CustomEvent("BeforeReady");
    engine.RunFor(1);
    FBAnalytics::CustomEvent("Gameplay_Start");
    // One event in total shows that Early and BeforeReady were dropped, not kept back and sent
    // later.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "Gameplay_Start");
    EXPECT_TRUE(analytics->events[0].params.empty());
    EXPECT_EQ(gameAnalytics->designEvents, std::vector<std::string>{"Gameplay_Start"});
    EXPECT_TRUE(Log::Contains("Kelto_Gameplay_Start"));
    EXPECT_TRUE(Log::Contains("Kelto_Firebase_Gameplay_Start"));
    EXPECT_TRUE(Log::Contains("Kelto_GA_Gameplay_Start"));
}

// --- routing of ad events by analyticsType ---

struct RoutingCase {
    const char* name;
    AnalyticsType type;
    bool adsAnalysis, adImpression;
    // Expected count of "No analytics sent" lines over the two calls the test makes, AdAnalysis
    // and PaidAdAnalytics. NONE logs it twice in total; FACEBOOK also reaches neither analytics
    // fake but logs no such line.
    int noAnalyticsLines;
};

class RoutingTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTest, ImpressionsAndRevenueGoWhereTheTypeSaysAndAttributionAlways) {
    const RoutingCase& c = GetParam();
    KeltoAnalysisManager* m = Bare();
    // Nothing is sent or attributed before the manager is up, so without this check the cases that
    // expect no event would pass for the wrong reason.
    ASSERT_TRUE(m->sendAnalytics);
    m->analyticsType = c.type;
    m->AdAnalysis(AdController::AdType::INTERSTITIAL);
    AdInfo info;
    info.adUnitIdentifier = "0123456789abcdef";
    info.networkName = "FakeNetwork";
    info.placement = "lvl_complt";
    info.adFormat = "INTER";
    info.revenue = 0.0125;
    m->PaidAdAnalytics("Interstitial", info);

    // Both sides are booleans, so a case also fails when an engine event shows up for a type that
    // should send none.
    EXPECT_EQ(!engineAnalytics->events.empty(), c.adsAnalysis);
    if (c.adsAnalysis) {
        EXPECT_EQ(engineAnalytics->events[0].name, "Ads_Analysis");
        ASSERT_EQ(engineAnalytics->events[0].data.size(), 1u);
        EXPECT_EQ(std::get<std::string>(engineAnalytics->events[0].data[0].value), "ad_interstitial");
    }
    EXPECT_EQ(analytics->CountOf("ad_impression") == 1, c.adImpression);
    if (c.adImpression) {
        const AnalyticsEvent& e = analytics->events.back();
        std::vector<std::string> names;
        for (auto& p : e.params) names.push_back(p.name);
        // The names are compared as an ordered list, so a missing, extra or reordered parameter
        // fails.
        EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
        // std::get throws if the variant holds another type, so this also checks that the revenue
        // travels as a double and not as text.
        EXPECT_EQ(std::get<double>(*e.Find("value")), 0.0125);
        // Only the last four characters of the unit id go out: 0123456789abcdef becomes ...cdef,
        // here and in the log line checked at the end.
        EXPECT_EQ(std::get<std::string>(*e.Find("ad_unit_name")), "...cdef");
    }
    // One attribution record is expected in each case, even for NONE, because this path does not
    // look at analyticsType.
    ASSERT_EQ(revenue->records.size(), 1u);
    EXPECT_EQ(revenue->records[0].source, "applovin_max_sdk");
    EXPECT_EQ(revenue->records[0].currency, "USD");
    EXPECT_EQ(revenue->records[0].placement, "lvl_complt");
    EXPECT_EQ(LogCount("No analytics sent"), c.noAnalyticsLines);
    EXPECT_TRUE(Log::Contains("AdRevenue Event: Network = FakeNetwork,AdUnit = ...cdef,Placement = lvl_complt,Revenue = 0.0125"));
}

// The generator at the end turns the name field into the test suffix. GoogleTest accepts only
// letters, digits and underscores there and needs the suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(Types, RoutingTest,
                         ::testing::Values(RoutingCase{"engine", AnalyticsType::ENGINE, true, false, 0},
                                           RoutingCase{"firebase", AnalyticsType::FIREBASE, false, true, 0},
                                           RoutingCase{"none", AnalyticsType::NONE, false, false, 2},
                                           RoutingCase{"facebook", AnalyticsType::FACEBOOK, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsManagerTest, AdEventNamesFollowTheAdType) {
    KeltoAnalysisManager* m = Bare();
    // Of the types tried in the routing test, only ENGINE records ad types, so the names can be
    // read back from the engine events.
    m->analyticsType = AnalyticsType::ENGINE;
    using T = AdController::AdType;
    using B = AdController::BannerAdTypes;
    for (T t : {T::STATIC, T::INTERSTITIAL, T::REWARDED, T::REWARDED_INTERSTITIAL, T::NO_AD, T::OPEN_AD, T::OPEN_AD_MAX,
                T::INTERSTITIAL_LIMITED})
        m->AdAnalysis(t);
    for (B b : {B::BANNER, B::ADAPTIVE, B::NATIVE, B::IDLE_NATIVE}) m->AdAnalysis(b);
    std::vector<std::string> sent;
    for (auto& e : engineAnalytics->events) sent.push_back(std::get<std::string>(e.data[0].value));
    // Twelve calls give eleven events, because NATIVE and IDLE_NATIVE together account for a
    // single ad_native. The names do not follow the enum word for word: OPEN_AD becomes
    // ad_app_open and NO_AD becomes ad_no_reward.
    EXPECT_EQ(sent, (std::vector<std::string>{"ad_static", "ad_interstitial", "ad_rewarded", "ad_rewarded_interstitial",
                                              "ad_no_reward", "ad_app_open", "ad_app_open_max", "ad_limited_interstitial",
                                              "ad_banner", "ad_adaptive_banner", "ad_native"}));
}

TEST_F(AnalyticsManagerTest, NothingIsSentOrAttributedWhileAnalyticsIsNotUp) {
    // The check stays unanswered, so the manager is started but not up. In this state even the
    // attribution record, which the routing test expects whatever the type, must not be made.
    analytics->answerDependencyCheck = false;
    KeltoAnalysisManager* m = Bare();
    m->analyticsType = AnalyticsType::FIREBASE;
    m->AdAnalysis(AdController::AdType::REWARDED);
    m->PaidAdAnalytics("Rewarded", AdInfo{});
    EXPECT_TRUE(revenue->records.empty());
    EXPECT_TRUE(analytics->events.empty());
}

// --- remote entries ---

TEST_F(AnalyticsManagerTest, AnEntryReceivesEveryFetchedKeyInsideItsName) {
    std::vector<std::string> heard;
    auto entry = [&](const char* name) {
        FirebaseRemoteData d = FirebaseRemoteData::String(name, "default");
        // The list is captured by reference, so the three handlers write to one list and its order
        // shows how keys and entries are walked. The entry already holds the fetched value when
        // its handler runs.
        d.onFetched.Add([&heard, name](FirebaseRemoteData& e) { heard.push_back(std::string(name) + "=" + e.DefaultValue_String); });
        return d;
    };
    KeltoAnalysisManager* m = Bare({entry("inter_ad_delay_v2"), entry("inter_ad"), entry("delay")});
    remote->QueueFetch(FakeRemoteConfig::Success(
        {{"inter_ad_delay_v2", RemoteValue("a")}, {"inter_ad", RemoteValue("b")}, {"inter_ad_delay_v2_long", RemoteValue("c")},
         {"", RemoteValue("d")}, {"delay", RemoteValue("e")}}));
    m->FetchFireBase();
    engine.Run(2);
    // A key applies to an entry when the key occurs inside the entry's name, not the other way
    // round. So inter_ad_delay_v2 takes a from its own key, b from inter_ad and e from delay,
    // while the longer key with value c fits no entry. Keys are walked in the order they were
    // given and, within a key, entries in list order.
    EXPECT_EQ(heard, (std::vector<std::string>{"inter_ad_delay_v2=a", "inter_ad_delay_v2=b", "inter_ad=b",
                                               "inter_ad_delay_v2=e", "delay=e"}));
    EXPECT_EQ(m->remote_Data[0].DefaultValue_String, "e") << "the last key it contains wins";
}

struct NumberCase {
    const char* text;
    // A stored value of 300 equals the default and is read by the test as a rejected text, so a
    // case with an accepted number must not use 300.
    int stored;
};

class NumberEntryTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberEntryTest, NumbersAreTruncatedTowardZeroAndBadOnesKeepTheDefault) {
    int calls = 0;
    FirebaseRemoteData d = FirebaseRemoteData::Number("inter_ad_delay", 300);
    d.onFetched.Add([&](FirebaseRemoteData&) { ++calls; });
    bool flag = false;
    // Neither name contains the other, so matching by substring keeps the two keys apart.
    FirebaseRemoteData after = FirebaseRemoteData::Boolean("zz_after", false);
    after.onFetched.Add([&](FirebaseRemoteData& e) { flag = e.DefaultValue_Boolean; });
    // The initializer list copies d and after, so the results are read from m->remote_Data and not
    // from these locals. The handlers still reach calls and flag, which they captured by
    // reference.
    KeltoAnalysisManager* m = Bare({d, after});
    remote->QueueFetch(FakeRemoteConfig::Success({{"inter_ad_delay", RemoteValue(GetParam().text)}, {"zz_after", RemoteValue("true")}}));
    m->FetchFireBase();
    engine.Run(2);
    EXPECT_EQ(m->remote_Data[0].DefaultValue_Number, GetParam().stored);
    // onFetched fires only when a value was stored: once for 12.9, not at all for soon.
    EXPECT_EQ(calls, GetParam().stored == 300 ? 0 : 1);
    EXPECT_TRUE(flag) << "a bad value does not stop the values after it";
}

// 12.9 and -3.7 pin down the direction, since flooring would give -4 and rounding 13. 1e12 is a
// valid number but lies beyond the largest 32-bit int, 2147483647, so it keeps the default just as
// a word does.
INSTANTIATE_TEST_SUITE_P(Values, NumberEntryTest,
                         ::testing::Values(NumberCase{"12.9", 12}, NumberCase{"-3.7", -3}, NumberCase{"0", 0},
                                           NumberCase{"7", 7}, NumberCase{"soon", 300}, NumberCase{"1e12", 300},
                                           NumberCase{"", 300}));

TEST_F(AnalyticsManagerTest, TheFetchedFlagsReachTheGameAndTheControllerHearsOfIt) {
    int heard = 0;
    // This event is static, so it can be subscribed to before the layer exists.
    AdController::onFirebaseRemoteConfigSuccess.Add([&](const RemoteValues& v) { heard = static_cast<int>(v.size()); });
    remote->QueueFetch(FakeRemoteConfig::Success({{"inter_ad_delay", RemoteValue("0")},
                                                  {"banner_ad_enabled", RemoteValue("false")},
                                                  {"rate_us_level", RemoteValue("4.6")}}));
    int initialized = 0;
    StartAdLayer();
    // This event belongs to the manager instance, so the handler can only be added after
    // StartAdLayer, and it must be added before the frames that finish the fetch.
    manager()->OnRemoteConfigInitialized.Add([&] { ++initialized; });
    ASSERT_TRUE(RunUntil([&] { return initialized > 0; }));
    EXPECT_EQ(FbRemoteValues::interAdDelay, 0);
    EXPECT_FALSE(FbRemoteValues::bannerAdEnabled);
    EXPECT_EQ(FbRemoteValues::rateUsLevel, 4);
    // openAdEnabled is not among the three fetched keys, so it keeps its default.
    EXPECT_TRUE(FbRemoteValues::openAdEnabled);
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(Log::Contains("RemoteConfig_InterAdDelayFetched 0"));
    EXPECT_TRUE(Log::Contains("RemoteConfig_BannerAdEnabledFetched False"));
    EXPECT_TRUE(Log::Contains("<color=Green><b>Custom Firebase Fetched</b></color>"));
    EXPECT_TRUE(Log::Contains("Fetch completed successfully!"));
    engine.Run(2);
    EXPECT_TRUE(Log::Contains("Remote data loaded and ready (last fetch time "));
}

struct FetchFailureCase {
    const char* name;
    FakeRemoteConfig::FetchScript script;
    const char* line;
    // Expected calls of OnRemoteConfigInitialized: a failed fetch still reports once, with the
    // defaults in place, while a pending one does not report.
    int initialized;
};

class FetchFailureTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<FetchFailureCase> {};

TEST_P(FetchFailureTest, FailedAndPendingFetchesLeaveEveryDefault) {
    const FetchFailureCase& c = GetParam();
    FirebaseRemoteData d = FirebaseRemoteData::Number("inter_ad_delay", 300);
    KeltoAnalysisManager* m = Bare({d});
    int initialized = 0;
    m->OnRemoteConfigInitialized.Add([&] { ++initialized; });
    // If a failed fetch applied whatever was active, the entry would turn to 5 and the check for
    // 300 below would fail.
    remote->SetActiveValues({{"inter_ad_delay", RemoteValue("5")}});   // older values: never applied
    remote->QueueFetch(c.script);
    m->FetchFireBase();
    engine.Run(2);
    EXPECT_EQ(m->remote_Data[0].DefaultValue_Number, 300);
    EXPECT_EQ(initialized, c.initialized);
    EXPECT_TRUE(Log::Contains(c.line)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchFailureTest,
    ::testing::Values(FetchFailureCase{"error", FakeRemoteConfig::Failure(FetchFailureReason::Error), "Fetch failed for unknown reason", 1},
                      FetchFailureCase{"throttled", FakeRemoteConfig::Failure(FetchFailureReason::Throttled), "Fetch throttled until ", 1},
                      FetchFailureCase{"pending", FakeRemoteConfig::Pending(), "Latest Fetch call still pending.", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsManagerTest, JsonValuesAreBoundedAndABadOneKeepsTheDefault) {
    FirebaseRemoteData d = FirebaseRemoteData::Json("Device_Settings_Test", "{}");
    KeltoAnalysisManager* m = Bare({d});
    // The first text is not JSON. The other two are well-formed, 20 nested arrays and one string
    // of 70 KiB, so only limits on depth and size can stop them.
    for (const std::string& bad : {std::string("{oops"), std::string(20, '[') + std::string(20, ']'),
                                   "[\"" + std::string(70 * 1024, 'x') + "\"]"}) {
        remote->QueueFetch(FakeRemoteConfig::Success({{"Device_Settings_Test", RemoteValue(bad)}}));
        m->FetchFireBase();
        engine.Run(2);
        EXPECT_EQ(m->remote_Data[0].DefaultValue_Json, "{}");
    }
    // A good value after three bad ones is still taken, so a rejection does not block the entry
    // for later fetches.
    remote->QueueFetch(FakeRemoteConfig::Success({{"Device_Settings_Test", RemoteValue(R"({"a":[1]})")}}));
    m->FetchFireBase();
    engine.Run(2);
    EXPECT_EQ(m->remote_Data[0].DefaultValue_Json, R"({"a":[1]})");
}

TEST_F(AnalyticsManagerTest, TheTwoDeviceJsonEntriesArePublishedWithTheirDefaults) {
    StartLayer();
    std::vector<std::string> names;
    for (auto& e : manager()->remote_Data) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Device_Settings"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "LowEndDevices"), names.end());
    // The spelling "Defaul" is part of the logged text, so both have to change together.
    EXPECT_TRUE(Log::Contains("Defaul Device Json Settings {\"platform\":\"Android\""));
    EXPECT_TRUE(Log::Contains("Defaul Low End Json Settings {\"Devices\":["));
}

TEST_F(AnalyticsManagerTest, AdValuesAreStoredUnderTheirPrefix) {
    KeltoAnalysisManager* m = Bare();
    // A name with nothing stored reads as the text "0".
    EXPECT_EQ(m->getAdValue("day1"), "0");
    m->setAdValue("day1", "0.25");
    // The key is the prefix followed by the name, so day1 is kept under tROASday1. Values already
    // saved would no longer be found under a different prefix.
    EXPECT_EQ(Prefs::GetString("tROASday1"), "0.25");
    EXPECT_EQ(m->getAdValue("day1"), "0.25");
}

// --- secrets ---

TEST_F(AnalyticsManagerTest, UnitIdsAndKeysNeverReachTheLogOrTheAnalyticsEvents) {
    ServiceSettings s;
    s.ads.sdkKey = std::string(86, 'K');
    // The five ids differ only in their last digit, so a shortened form such as ...0001 still
    // tells which unit is meant.
    s.ads.units = {"a1b2c3d4e5f60001", "a1b2c3d4e5f60002", "a1b2c3d4e5f60003", "a1b2c3d4e5f60004", "a1b2c3d4e5f60005"};
    s.keys.attributionApiKey = "ATTRIBUTIONKEY123";
    s.keys.gameAnalyticsGameKey = "GAMEKEY123456";
    s.keys.gameAnalyticsSecretKey = "GAMESECRET123456";
    // The settings are installed before StartLayer so that the layer starts with these keys and
    // ids.
    InstallServices(s);
    Prefs::SetInt("AppOpenSplash", 1);
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
    controller()->ShowBannerAd(AdController::BannerAdTypes::NATIVE, "MRec");
    // Each ad is shown and finished, which puts the output of the whole show path among the texts
    // searched below.
    for (auto type : {AdController::AdType::INTERSTITIAL, AdController::AdType::REWARDED}) {
        controller()->ShowAd(type, "placement");
        engine.Run(2);
        ads->FinishAd(true);
        engine.Run(2);
    }
    // The full unit ids go in here on purpose, so the search can tell whether they come out again.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Mrec})
        ads->PayRevenue(f, f == AdFormat::Banner ? s.ads.units.banner : s.ads.units.mrec);
    // A failed load adds the output of the error path to the searched log.
    ads->QueueLoad(AdFormat::Rewarded, FakeAdNetwork::Fail(AdErrorCode::NoFill));
    controller()->LoadRewardedAd();
    engine.Run(3);
    // The searches below pass on empty lists, so the test first insists that revenue was recorded.
    ASSERT_GE(revenue->records.size(), 4u);

    auto check = [&](const std::string& text, const std::string& where) {
        for (const std::string& secret : s.Secrets()) EXPECT_EQ(text.find(secret), std::string::npos) << where << ": " << text;
    };
    for (const auto& line : Log::Lines()) check(line, "log");
    for (const auto& e : analytics->events) {
        check(e.name, "event");
        // Parameter values are variants, and get_if returns null for one that is not a string, so
        // numbers are passed over.
        for (auto& p : e.params)
            if (auto* t = std::get_if<std::string>(&p.value)) check(*t, "event " + e.name);
    }
    for (const auto& r : revenue->records) check(r.adUnit + r.network + r.placement + r.source, "attribution");
    for (const auto& e : engineAnalytics->events)
        for (auto& p : e.data) check(p.name, "engine event");
    // The shortened id must be present, which shows that the unit reached the log in masked form
    // and was not simply left out.
    EXPECT_TRUE(Log::Contains("AdUnit = ...0001"));
}

}  // namespace

/*
 * Exercises the Services registry, which hands out one current instance of each service. Local
 * implementations are there from the start, InstallFromDataDir configures them from services.json,
 * and a single Install call swaps one of them for a test double. The last test covers lifetime:
 * answers still pending when a service is replaced must not arrive.
 */
#include "ServiceTestSupport.h"

#include "testsupport/FakeAdNetwork.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "services/alert/InGameNativeAlert.h"
#include "testsupport/FakeAnalyticsService.h"
#include "services/review/InGameStoreReview.h"

namespace {
class ServicesTest : public ServiceTest {};

TEST_F(ServicesTest, LocalDefaultsAreThereBeforeAnyInstall) {
    EXPECT_NE(Services::SimulatedAds(), nullptr);
    EXPECT_NE(Services::InGameAlert(), nullptr);
    EXPECT_NE(Services::InGameReview(), nullptr);
    EXPECT_EQ(Services::Sink().Path(), "");
    EXPECT_TRUE(IsReachable(Services::Reachability().Current()));
}

TEST_F(ServicesTest, InstallFromDataDirReadsTheSettingsFile) {
    TempDir dir;
    dir.Write("services.json", R"({"ads": {"adLengthSeconds": 9}, "analytics": {"file": "events.jsonl"},
                                   "device": {"reachability": "carrier"}})");
    Services::InstallFromDataDir(dir.Path());
    EXPECT_DOUBLE_EQ(Services::Settings().ads.adLengthSeconds, 9);
    EXPECT_DOUBLE_EQ(Services::SimulatedAds()->Settings().adLengthSeconds, 9);
    EXPECT_EQ(Services::Reachability().Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Services::Analytics().LogEvent("hello", {});
    // The file is read straight after LogEvent with no pump between, so the event must already be
    // on disk. Its relative name resolves against the data folder.
    EXPECT_NE(dir.Read("events.jsonl").find("\"hello\""), std::string::npos);
}

TEST_F(ServicesTest, ADoubleReplacesOneServiceAndHidesTheLocalOverlay) {
    auto fake = std::make_unique<FakeAdNetwork>();
    // Ownership moves into Services on the next line, so the plain pointer is taken first.
    FakeAdNetwork* f = fake.get();
    Services::InstallAds(std::move(fake));
    EXPECT_EQ(&Services::Ads(), f);
    EXPECT_EQ(Services::SimulatedAds(), nullptr);
    EXPECT_NE(Services::InGameAlert(), nullptr);
    auto analytics = std::make_unique<FakeAnalyticsService>();
    FakeAnalyticsService* a = analytics.get();
    Services::InstallAnalytics(std::move(analytics));
    Services::Analytics().LogEvent("e", {});
    EXPECT_EQ(a->CountOf("e"), 1);
    // Once the double is installed, the local sink must not receive the event as well.
    EXPECT_TRUE(Services::Sink().Recent().empty());
}

TEST_F(ServicesTest, ReplacedServicesNeverCallBackLate) {
    int answered = 0;
    Services::Ads().onSdkInitialized.Subscribe([&](const AdSdkConfiguration&) { ++answered; });
    Services::Ads().Initialize();
    Services::Analytics().CheckAndFixDependencies([&](DependencyStatus) { ++answered; });
    Services::RemoteConfig().Fetch(0, [&](FetchOutcome) { ++answered; });
    // All three requests are still unanswered here, since no frame has been pumped. Advancing the
    // clock afterwards gives late answers a chance to show up.
    Services::Reset();
    Advance(5);
    EXPECT_EQ(answered, 0);
}
}  // namespace

#include "ServiceTestSupport.h"

#include "testsupport/FakeAdNetwork.h"

// The ad layer's tests lean on these scripts, so the double itself must behave.
namespace {
class FakeAdNetworkTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            auto& c = fake.Callbacks(f);
            std::string p = std::string(AdFormatName(f)) + ":";
            c.loaded.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "loaded"); });
            c.loadFailed.Subscribe([this, p](const std::string&, const AdError& e) { seen.push_back(p + std::string(e.CodeName())); });
            c.displayFailed.Subscribe([this, p](const std::string&, const AdError& e, const AdInfo&) {
                seen.push_back(p + "displayFailed:" + std::string(e.CodeName()));
            });
            c.displayed.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "displayed"); });
            c.hidden.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "hidden"); });
            c.rewardReceived.Subscribe([this, p](const std::string&, const AdReward&, const AdInfo&) { seen.push_back(p + "reward"); });
            c.revenuePaid.Subscribe([this, p](const std::string&, const AdInfo& ad) { seen.push_back(p + "revenue:" + ad.placement); });
        }
        fake.Initialize();
        PumpOnce();
    }
    FakeAdNetwork fake;
    std::vector<std::string> seen;
};

TEST_F(FakeAdNetworkTest, QueuedOutcomesRunInOrderThenTheDefault) {
    fake.QueueLoad(AdFormat::Rewarded, FakeAdNetwork::Fail(AdErrorCode::NoFill, 2));
    fake.QueueLoad(AdFormat::Rewarded, FakeAdNetwork::NoAnswer());
    fake.LoadAd(AdFormat::Rewarded, "r");
    Advance(1.9);
    EXPECT_TRUE(seen.empty());
    Advance(0.2);
    fake.LoadAd(AdFormat::Rewarded, "r");  // never answered
    Advance(100);
    fake.LoadAd(AdFormat::Rewarded, "r");  // the default: filled at once
    PumpOnce();
    EXPECT_EQ(seen, (std::vector<std::string>{"REWARDED:NO_FILL", "REWARDED:loaded"}));
    EXPECT_EQ(fake.Count("load", AdFormat::Rewarded), 3);
    EXPECT_TRUE(fake.IsAdReady(AdFormat::Rewarded, "r"));
}

TEST_F(FakeAdNetworkTest, RewardAfterTheCloseArrivesInThatOrder) {
    fake.MakeReady(AdFormat::Rewarded, "r");
    fake.ShowAd(AdFormat::Rewarded, "r", "DoubleCash");
    PumpOnce();
    EXPECT_EQ(fake.ShowingPlacement(), "DoubleCash");
    fake.Close();
    fake.SendReward("r");
    EXPECT_EQ(seen, (std::vector<std::string>{"REWARDED:displayed", "REWARDED:revenue:DoubleCash", "REWARDED:hidden",
                                              "REWARDED:reward"}));
    EXPECT_FALSE(fake.IsShowing());
    EXPECT_FALSE(fake.IsAdReady(AdFormat::Rewarded, "r"));
}

TEST_F(FakeAdNetworkTest, FinishAdWatchedRewardsBeforeHiding) {
    fake.MakeReady(AdFormat::Rewarded, "r");
    fake.ShowAd(AdFormat::Rewarded, "r", "p");
    PumpOnce();
    seen.clear();
    fake.FinishAd(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"REWARDED:reward", "REWARDED:hidden"}));
}

TEST_F(FakeAdNetworkTest, DisplayFailureIsScriptedOnceAndNotReadyFails) {
    fake.ShowAd(AdFormat::Interstitial, "i", "p");
    fake.MakeReady(AdFormat::Interstitial, "i");
    fake.FailNextDisplay(AdFormat::Interstitial, AdErrorCode::Unspecified);
    fake.ShowAd(AdFormat::Interstitial, "i", "p");
    fake.MakeReady(AdFormat::Interstitial, "i");
    fake.ShowAd(AdFormat::Interstitial, "i", "p");
    PumpOnce();
    EXPECT_EQ(seen, (std::vector<std::string>{"INTER:displayFailed:FULLSCREEN_AD_NOT_READY", "INTER:displayFailed:UNSPECIFIED",
                                              "INTER:displayed", "INTER:revenue:p"}));
}

TEST_F(FakeAdNetworkTest, ViewsRecordStateAndIgnoreNeverCreatedOnes) {
    fake.ShowView("b");
    EXPECT_EQ(fake.FindView("b"), nullptr);
    fake.CreateView(AdFormat::Banner, "b", AdViewPosition::TopCenter);
    fake.SetViewExtraParameter("b", "adaptive_banner", "true");
    fake.ShowView("b");
    PumpOnce();
    ASSERT_NE(fake.FindView("b"), nullptr);
    EXPECT_TRUE(fake.FindView("b")->visible);
    EXPECT_TRUE(fake.FindView("b")->loaded);
    EXPECT_EQ(fake.FindView("b")->extras.at("adaptive_banner"), "true");
    EXPECT_EQ(seen, std::vector<std::string>{"BANNER:loaded"});
}
}  // namespace

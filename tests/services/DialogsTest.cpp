#include "ServiceTestSupport.h"

#include "services/alert/InGameNativeAlert.h"
#include "services/net/LocalReachability.h"
#include "services/review/InGameStoreReview.h"

namespace {
class DialogsTest : public ServiceTest {};

TEST_F(DialogsTest, AlertWaitsForAPressAndCompletesOnTheNextPump) {
    InGameNativeAlert alerts;
    auto handle = alerts.Show("No Internet Connection", "Check Your Internet Connection And Try Again.", "OK");
    ASSERT_TRUE(handle);
    std::vector<int> pressed;
    int sub = handle->onComplete.Subscribe([&](int i) { pressed.push_back(i); });
    ASSERT_NE(alerts.Current(), nullptr);
    EXPECT_EQ(alerts.Current()->title, "No Internet Connection");
    EXPECT_EQ(alerts.Current()->button, "OK");
    Advance(10);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(alerts.Press());
    EXPECT_EQ(alerts.Current(), nullptr);
    EXPECT_TRUE(pressed.empty());
    PumpOnce();
    EXPECT_EQ(pressed, std::vector<int>{0});
    handle->onComplete.Unsubscribe(sub);
    EXPECT_FALSE(alerts.Press());
}

TEST_F(DialogsTest, AlertShownFromItsOwnCompletionComesBackAtOnce) {
    // The connectivity gate's loop: while offline every OK press shows the alert again.
    InGameNativeAlert alerts;
    int shown = 0;
    std::function<void()> show = [&] {
        ++shown;
        auto h = alerts.Show("No Internet Connection", "m", "OK");
        h->onComplete.Subscribe([&](int) { show(); });
    };
    show();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(alerts.Press());
        PumpOnce();
        EXPECT_EQ(alerts.Count(), 1u);
    }
    EXPECT_EQ(shown, 4);
}

TEST_F(DialogsTest, AlertQueueIsBoundedAndShowsInOrder) {
    InGameNativeAlert alerts;
    for (size_t i = 0; i < InGameNativeAlert::MaxQueued; ++i) ASSERT_TRUE(alerts.Show("t" + std::to_string(i), "m", ""));
    EXPECT_FALSE(alerts.Show("one too many", "m", "OK"));
    EXPECT_EQ(alerts.Current()->title, "t0");
    EXPECT_EQ(alerts.Current()->button, "OK");  // an empty button text falls back
    alerts.Press();
    EXPECT_EQ(alerts.Current()->title, "t1");
}

TEST_F(DialogsTest, ReviewFlowShowsASheetThatTheAnswerCloses) {
    InGameStoreReview review;
    std::optional<std::pair<int, ReviewInfo>> requested;
    review.RequestReviewFlow([&](int err, ReviewInfo info) { requested = {err, info}; });
    PumpOnce();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->first, 0);
    bool launched = false;
    review.LaunchReviewFlow(requested->second, [&] { launched = true; });
    ASSERT_NE(review.Current(), nullptr);
    Advance(5);
    EXPECT_FALSE(launched);
    review.Rate(4);
    EXPECT_EQ(review.Current(), nullptr);
    PumpOnce();
    EXPECT_TRUE(launched);
    EXPECT_EQ(review.LastRating(), 4);
}

TEST_F(DialogsTest, ReviewRequestErrorAndMissingTicketShowNothing) {
    InGameStoreReview review;
    review.requestError = -1;
    std::optional<std::pair<int, ReviewInfo>> requested;
    review.RequestReviewFlow([&](int err, ReviewInfo info) { requested = {err, info}; });
    PumpOnce();
    ASSERT_TRUE(requested);
    EXPECT_NE(requested->first, 0);
    bool done = false;
    review.LaunchReviewFlow(requested->second, [&] { done = true; });
    EXPECT_EQ(review.Current(), nullptr);
    PumpOnce();
    EXPECT_TRUE(done);
}

TEST_F(DialogsTest, ASecondLaunchWhileTheSheetIsUpEndsAtOnce) {
    InGameStoreReview review;
    ReviewInfo a, b;
    review.RequestReviewFlow([&](int, ReviewInfo i) { a = i; });
    review.RequestReviewFlow([&](int, ReviewInfo i) { b = i; });
    PumpOnce();
    int firstDone = 0, secondDone = 0;
    review.LaunchReviewFlow(a, [&] { ++firstDone; });
    review.LaunchReviewFlow(b, [&] { ++secondDone; });
    PumpOnce();
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 0);
    review.Dismiss();
    PumpOnce();
    EXPECT_EQ(firstDone, 1);
    EXPECT_FALSE(review.LastRating());
}

struct ProbeCase {
    std::vector<std::tuple<std::string, std::string, std::string>> interfaces;  // name, operstate, carrier
    NetworkReachability expected;
};
class ReachabilityProbeTest : public ServiceTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ReachabilityProbeTest, CountsOnlyAnUpInterfaceOtherThanLoopback) {
    TempDir sys;
    for (auto& [name, state, carrier] : GetParam().interfaces) {
        std::filesystem::create_directories(sys.File(name));
        sys.Write(name + "/operstate", state + "\n");
        if (!carrier.empty()) sys.Write(name + "/carrier", carrier + "\n");
    }
    LocalReachability r(std::nullopt, true, sys.Path());
    EXPECT_EQ(r.Current(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReachabilityProbeTest,
    ::testing::Values(ProbeCase{{}, NetworkReachability::NotReachable},
                      ProbeCase{{{"lo", "unknown", "1"}}, NetworkReachability::NotReachable},
                      ProbeCase{{{"lo", "up", "1"}, {"eth0", "down", "0"}}, NetworkReachability::NotReachable},
                      ProbeCase{{{"lo", "unknown", "1"}, {"wlan0", "up", "1"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
                      ProbeCase{{{"tun0", "unknown", "1"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
                      ProbeCase{{{"tun0", "unknown", "0"}}, NetworkReachability::NotReachable}));

TEST_F(DialogsTest, ReachabilityOverrideWinsAndTheDefaultIsReachable) {
    LocalReachability r(std::nullopt, false);
    EXPECT_EQ(r.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    r.SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(r.Current(), NetworkReachability::NotReachable);
    TempDir sys;  // empty: a probe would say offline
    LocalReachability p(NetworkReachability::ReachableViaCarrierDataNetwork, true, sys.Path());
    EXPECT_EQ(p.Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(DialogsTest, ProbeIsReadAtMostOnceASecond) {
    TempDir sys;
    LocalReachability r(std::nullopt, true, sys.Path());
    EXPECT_EQ(r.Current(), NetworkReachability::NotReachable);
    std::filesystem::create_directories(sys.File("eth0"));
    sys.Write("eth0/operstate", "up\n");
    Advance(0.5);
    EXPECT_EQ(r.Current(), NetworkReachability::NotReachable);
    Advance(0.6);
    EXPECT_EQ(r.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}
}  // namespace

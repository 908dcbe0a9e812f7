/*
 * Tests a gate that polls reachability and raises an in-game alert when the network is gone. The
 * fixture installs a LocalReachability whose answer SetOverride controls, then adds the gate and
 * runs two frames. The tests follow one loop: a check fails, an alert goes up, polling stops, and
 * pressing the alert or calling Retry_Btn_Clicked starts it again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdLayerFixture.h"
#include "adlayer/InternetAvailabilityTestScript.h"
#include "engine/Object.h"
#include "engine/tween/Tweens.h"
#include "services/alert/InGameNativeAlert.h"
#include "services/net/LocalReachability.h"

namespace {

class ConnectivityGateTest : public AdLayerTest {
protected:
    LocalReachability* net = nullptr;
    InternetAvailabilityTestScript* gate = nullptr;

    void SetUp() override {
        AdLayerTest::SetUp();
        auto r = std::make_unique<LocalReachability>(NetworkReachability::ReachableViaLocalAreaNetwork, false);
        // The pointer is taken before the move, which leaves r null. The fixture does not own the
        // object, so net is valid only while the service stays installed.
        net = r.get();
        Services::InstallReachability(std::move(r));
        gate = Object::Create("Gate")->AddComponent<InternetAvailabilityTestScript>();
        engine.Run(2);
    }
    InGameNativeAlert& Alerts() { return *Services::InGameAlert(); }
};

TEST_F(ConnectivityGateTest, GoingOfflineShowsTheAlertWithinAFrameAndItComesBackWhileOffline) {
    EXPECT_TRUE(gate->polling());
    EXPECT_EQ(Alerts().Count(), 0u);
    net->SetOverride(NetworkReachability::NotReachable);
    engine.Run(1);
    ASSERT_EQ(Alerts().Count(), 1u);
    EXPECT_EQ(Alerts().Current()->title, "No Internet Connection");
    EXPECT_EQ(Alerts().Current()->message, "Check Your Internet Connection And Try Again.");
    EXPECT_EQ(Alerts().Current()->button, "OK");
    EXPECT_TRUE(Log::Contains("No internet connection"));
    EXPECT_FALSE(gate->polling()) << "no check until the alert is answered";

    engine.Run(5);
    EXPECT_EQ(Alerts().Count(), 1u) << "one alert, not one per frame";
    ASSERT_TRUE(Alerts().Press());
    engine.Run(1);
    EXPECT_EQ(Alerts().Count(), 1u) << "still offline: the alert again at once";

    // The network returns before the press, so the check that follows the answer finds a
    // connection.
    net->SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Alerts().Press());
    engine.Run(1);
    EXPECT_EQ(Alerts().Count(), 0u);
    EXPECT_TRUE(gate->polling());
    engine.Run(10);
    EXPECT_EQ(Alerts().Count(), 0u);
}

TEST_F(ConnectivityGateTest, AnAlertThatCannotBeShownStopsTheGateUntilARetry) {
    // A full queue refuses the gate's own alert, so no answer can come to restart the polling.
    for (size_t i = 0; i < InGameNativeAlert::MaxQueued; ++i) Alerts().Show("Other", "busy", "OK");
    net->SetOverride(NetworkReachability::NotReachable);
    engine.Run(2);
    EXPECT_FALSE(gate->polling());
    EXPECT_FALSE(gate->alertPending());
    net->SetOverride(std::nullopt);
    engine.Run(5);
    EXPECT_FALSE(gate->polling()) << "stopped";
    gate->Retry_Btn_Clicked();
    EXPECT_TRUE(gate->polling());
}

TEST_F(ConnectivityGateTest, RetriesWhilePollingKeepASingleCheckChain) {
    // The polling chain runs on tweens, so five retries that each added a chain would raise this
    // count.
    int before = Tweens::ActiveCount();
    for (int i = 0; i < 5; ++i) gate->Retry_Btn_Clicked();
    engine.Run(3);
    EXPECT_EQ(Tweens::ActiveCount(), before);
}

TEST_F(ConnectivityGateTest, AnAnswerAfterTheGateIsGoneReachesNothing) {
    net->SetOverride(NetworkReachability::NotReachable);
    engine.Run(1);
    // The alert outlives the gate and can still be pressed, but with the network still off its
    // answer must not raise another one.
    Object::Destroy(gate->gameObject());
    engine.Run(1);
    ASSERT_TRUE(Alerts().Press());
    engine.Run(2);
    EXPECT_EQ(Alerts().Count(), 0u);
}

}  // namespace

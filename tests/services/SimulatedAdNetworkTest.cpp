/*
 * Drives SimulatedAdNetwork through initialisation, loading, showing and closing ads on the
 * simulated main-thread clock, so no test waits in real time. The fixture builds the network from
 * adjustable settings and a scripted source of random draws, and a Recorder turns its callbacks
 * into an ordered list of text lines. Tests set their settings first, call Ready, then alternate
 * requests with Advance or PumpOnce, because callbacks are delivered by the pump and not inside
 * the call that causes them. State such as readiness, the overlay and the views is read from the
 * network directly.
 */
#include "ServiceTestSupport.h"

#include <deque>
#include <random>

#include "services/ads/SimulatedAdNetwork.h"

namespace {
// Each id has "unit" in its middle, which the debugger test relies on to see that ids are
// shortened.
const std::string Inter = "inter-unit-0001";
const std::string Rewarded = "rewarded-unit-02";
const std::string Banner = "banner-unit-0003";

// Records every callback of every format as "format:callback" lines.
struct Recorder {
    // Lines of all formats share one list in order of delivery, so tests can compare positions,
    // for example reward before hidden.
    std::vector<std::string> seen;
    std::vector<AdError> errors;
    std::vector<AdInfo> revenue;
    // The handlers capture this, so a Recorder must stay at its address and must not be gone while
    // callbacks can still be delivered.
    explicit Recorder(AdNetwork& n) {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec}) {
            std::string p = std::string(AdFormatName(f)) + ":";
            auto& c = n.Callbacks(f);
            c.loaded.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "loaded"); });
            c.loadFailed.Subscribe([this, p](const std::string&, const AdError& e) {
                seen.push_back(p + "loadFailed:" + std::string(e.CodeName()));
                errors.push_back(e);
            });
            c.displayFailed.Subscribe([this, p](const std::string&, const AdError& e, const AdInfo&) {
                seen.push_back(p + "displayFailed:" + std::string(e.CodeName()));
            });
            c.displayed.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "displayed"); });
            c.clicked.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "clicked"); });
            c.hidden.Subscribe([this, p](const std::string&, const AdInfo&) { seen.push_back(p + "hidden"); });
            c.rewardReceived.Subscribe([this, p](const std::string&, const AdReward&, const AdInfo&) { seen.push_back(p + "reward"); });
            c.revenuePaid.Subscribe([this, p](const std::string&, const AdInfo& ad) {
                seen.push_back(p + "revenue");
                revenue.push_back(ad);
            });
        }
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(seen.begin(), seen.end(), line)); }
    bool Has(const std::string& line) const { return Count(line) > 0; }
};

class SimulatedAdNetworkTest : public ServiceTest {
protected:
    // Only fills in the settings. The network is built on the first call to Network, which leaves
    // a test free to change them before that.
    void SetUp() override {
        ServiceTest::SetUp();
        settings.initLatencySeconds = 0.5;
        settings.loadLatencySeconds = 1.0;
        settings.fillRate = 1;  // every load fills unless a test says otherwise
        settings.failureRate = 0;
        settings.adLengthSeconds = 5;
        settings.bannerRefreshSeconds = 0;
    }
    // Draws come from `draws` in order, 0.5 once it runs out.
    SimulatedAdNetwork& Network() {
        // Built once and then reused, with the recorder subscribed before the caller can make any
        // request, so no callback is missed.
        if (!net) {
            net = std::make_unique<SimulatedAdNetwork>(settings, [this] {
                // With the fixture's fill rate of 1 and failure rate of 0, a draw of 0.5 means a
                // normal fill.
                if (draws.empty()) return 0.5;
                double d = draws.front();
                draws.pop_front();
                return d;
            });
            rec = std::make_unique<Recorder>(*net);
        }
        return *net;
    }
    // Advance ends with a pump at exactly the end time, so waiting for just the latency is enough
    // for initialisation to finish.
    SimulatedAdNetwork& Ready() {
        auto& n = Network();
        n.Initialize();
        Advance(settings.initLatencySeconds);
        return n;
    }
    // Returns once the answer has been delivered, whether a fill or a failure. It does not
    // initialise the network, so Ready has to come first.
    void LoadNow(AdFormat f, const std::string& id) {
        Network().LoadAd(f, id);
        Advance(settings.loadLatencySeconds);
    }

    ServiceSettings::Ads settings;
    // Declared before net because the network's draw function reads this queue. Members are
    // destroyed in reverse order, so the recorder goes first, then the network, then the queue.
    std::deque<double> draws;
    std::unique_ptr<SimulatedAdNetwork> net;
    std::unique_ptr<Recorder> rec;
};

TEST_F(SimulatedAdNetworkTest, InitialisesOnceAfterItsLatency) {
    auto& n = Network();
    int raised = 0;
    n.onSdkInitialized.Subscribe([&](const AdSdkConfiguration&) { ++raised; });
    n.Initialize();
    // A second call while the first is pending must not schedule another event, and neither must
    // the call made after initialisation has finished.
    n.Initialize();
    Advance(0.45);
    EXPECT_FALSE(n.IsInitialized());
    Advance(0.1);
    EXPECT_TRUE(n.IsInitialized());
    n.Initialize();
    Advance(1);
    EXPECT_EQ(raised, 1);
}

TEST_F(SimulatedAdNetworkTest, LoadBeforeInitialisationFailsWithANamedCode) {
    Network().LoadAd(AdFormat::Interstitial, Inter);
    // The failure arrives with a pump that does not move the clock, so it does not wait for the
    // load latency.
    PumpOnce();
    EXPECT_TRUE(rec->Has("INTER:loadFailed:SDK_NOT_INITIALIZED"));
    EXPECT_FALSE(net->IsAdReady(AdFormat::Interstitial, Inter));
}

// One load outcome. The failure draw is taken first, and a value below the failure rate ends the
// load before the fill draw matters.
struct LoadCase {
    double failureDraw, fillDraw;  // against failureRate 0.2 and fillRate 0.5
    const char* expected;
};
class SimulatedLoadTest : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimulatedLoadTest, OutcomeFollowsFillAndFailureRates) {
    settings.fillRate = 0.5;
    settings.failureRate = 0.2;
    auto& n = Ready();
    // Queued only after Ready, so that the load is the first to take from the queue.
    draws = {GetParam().failureDraw, GetParam().fillDraw};
    LoadNow(AdFormat::Rewarded, Rewarded);
    ASSERT_EQ(rec->seen.size(), 1u);
    EXPECT_EQ(rec->seen[0], GetParam().expected);
    EXPECT_EQ(n.IsAdReady(AdFormat::Rewarded, Rewarded), std::string(GetParam().expected) == "REWARDED:loaded");
}

// Both limits are exclusive. With 0.9 and 0.49 the load does not fail and 0.49 is below 0.5, so it
// fills; a fill draw of exactly 0.5 gives NO_FILL. A failure draw of exactly 0.2 is no failure
// either, so that case goes on to the fill draw 0.9 and also ends in NO_FILL.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedLoadTest,
                         ::testing::Values(LoadCase{0.9, 0.1, "REWARDED:loaded"},
                                           LoadCase{0.9, 0.49, "REWARDED:loaded"},
                                           LoadCase{0.9, 0.5, "REWARDED:loadFailed:NO_FILL"},
                                           LoadCase{0.1, 0.1, "REWARDED:loadFailed:NETWORK_ERROR"},
                                           LoadCase{0.2, 0.9, "REWARDED:loadFailed:NO_FILL"}));

TEST_F(SimulatedAdNetworkTest, LoadAnswersOnlyAfterTheLatency) {
    settings.loadLatencySeconds = 2.5;
    auto& n = Ready();
    n.LoadAd(AdFormat::Interstitial, Inter);
    Advance(2.4);
    EXPECT_TRUE(rec->seen.empty());
    EXPECT_FALSE(n.IsAdReady(AdFormat::Interstitial, Inter));
    Advance(0.2);
    // Comparing the whole list also shows that the load was answered once and raised nothing else.
    EXPECT_EQ(rec->seen, std::vector<std::string>{"INTER:loaded"});
    EXPECT_TRUE(n.IsAdReady(AdFormat::Interstitial, Inter));
}

TEST_F(SimulatedAdNetworkTest, RepeatedLoadsAreAnsweredEvenWhenAlreadyLoading) {
    auto& n = Ready();
    n.LoadAd(AdFormat::Interstitial, Inter);
    n.LoadAd(AdFormat::Interstitial, Inter);  // joins the pending request
    Advance(1);
    // Two requests for the same unit share one answer.
    EXPECT_EQ(rec->Count("INTER:loaded"), 1);
    n.LoadAd(AdFormat::Interstitial, Inter);  // already holds an ad: answered again at once
    PumpOnce();
    EXPECT_EQ(rec->Count("INTER:loaded"), 2);
}

TEST_F(SimulatedAdNetworkTest, InterstitialShowsAsOverlayThatClosesOnlyAfterTheCountdown) {
    auto& n = Ready();
    LoadNow(AdFormat::Interstitial, Inter);
    n.ShowAd(AdFormat::Interstitial, Inter, "LevelComplete");
    PumpOnce();
    EXPECT_TRUE(rec->Has("INTER:displayed"));
    ASSERT_EQ(rec->revenue.size(), 1u);
    EXPECT_EQ(rec->revenue[0].placement, "LevelComplete");
    EXPECT_EQ(rec->revenue[0].adUnitIdentifier, Inter);
    EXPECT_EQ(rec->revenue[0].adFormat, "INTER");
    EXPECT_GT(rec->revenue[0].revenue, 0);
    EXPECT_FALSE(n.IsAdReady(AdFormat::Interstitial, Inter));  // used up

    // 2 of the 5 seconds have passed, which leaves 3. Until they run out an interstitial refuses
    // to close, and CloseOverlay reports that by returning false.
    Advance(2);
    auto o = n.CurrentOverlay();
    EXPECT_TRUE(o.active);
    EXPECT_EQ(o.placement, "LevelComplete");
    EXPECT_NEAR(o.secondsLeft, 3, 1e-6);
    EXPECT_FALSE(o.canClose);
    EXPECT_FALSE(n.CloseOverlay());
    Advance(3);
    EXPECT_TRUE(n.CurrentOverlay().canClose);
    EXPECT_TRUE(n.CloseOverlay());
    // The overlay disappears as soon as it is closed, while the hidden callback waits for the
    // pump. Code that polls the overlay therefore sees the change before subscribers do.
    EXPECT_FALSE(n.CurrentOverlay().active);
    EXPECT_FALSE(rec->Has("INTER:hidden"));  // delivered on the next pump
    PumpOnce();
    EXPECT_TRUE(rec->Has("INTER:hidden"));
}

struct RewardCase {
    bool rewardEnabled;
    double watchSeconds;  // before the close control is used
    bool rewarded;
};
class SimulatedRewardTest : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<RewardCase> {};

// Closing is allowed at any moment, but the reward depends on having watched the full 5 seconds.
// It must come before the hidden callback, so that a listener for hidden already knows whether the
// reward was earned.
TEST_P(SimulatedRewardTest, RewardOnlyWhenWatchedToTheEndAndBeforeTheClose) {
    settings.rewardEnabled = GetParam().rewardEnabled;
    auto& n = Ready();
    LoadNow(AdFormat::Rewarded, Rewarded);
    n.ShowAd(AdFormat::Rewarded, Rewarded, "DoubleCash");
    Advance(GetParam().watchSeconds);
    EXPECT_TRUE(n.CurrentOverlay().canClose);  // a rewarded ad may be skipped
    EXPECT_TRUE(n.CloseOverlay());
    // Runs well past the end of the ad, so a reward still scheduled after an early close would be
    // caught.
    Advance(10);
    EXPECT_EQ(rec->Has("REWARDED:reward"), GetParam().rewarded);
    auto hidden = std::find(rec->seen.begin(), rec->seen.end(), "REWARDED:hidden");
    ASSERT_NE(hidden, rec->seen.end());
    if (GetParam().rewarded) {
        EXPECT_LT(std::find(rec->seen.begin(), rec->seen.end(), "REWARDED:reward"), hidden);
    }
    EXPECT_EQ(rec->Count("REWARDED:reward"), GetParam().rewarded ? 1 : 0);
}

// 5.0 is the exact boundary and earns the reward, 4.9 does not. Watching for 8 seconds still pays
// once, and with rewards disabled a full view pays nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedRewardTest,
                         ::testing::Values(RewardCase{true, 5.0, true}, RewardCase{true, 8.0, true},
                                           RewardCase{true, 4.9, false}, RewardCase{true, 0.0, false},
                                           RewardCase{false, 5.0, false}));

TEST_F(SimulatedAdNetworkTest, AutoCloseEndsTheAdAfterTheReward) {
    settings.autoClose = true;
    auto& n = Ready();
    LoadNow(AdFormat::Rewarded, Rewarded);
    n.ShowAd(AdFormat::Rewarded, Rewarded, "p");
    Advance(5.1);
    EXPECT_FALSE(n.CurrentOverlay().active);
    auto reward = std::find(rec->seen.begin(), rec->seen.end(), "REWARDED:reward");
    auto hidden = std::find(rec->seen.begin(), rec->seen.end(), "REWARDED:hidden");
    ASSERT_NE(hidden, rec->seen.end());
    // This also fails if there was no reward, because find would then return the end of the list,
    // which is not before hidden.
    EXPECT_LT(reward, hidden);
}

TEST_F(SimulatedAdNetworkTest, ShowFailsWhenNothingIsLoadedOrAnotherAdIsUp) {
    auto& n = Ready();
    n.ShowAd(AdFormat::Interstitial, Inter, "p");
    PumpOnce();
    EXPECT_TRUE(rec->Has("INTER:displayFailed:FULLSCREEN_AD_NOT_READY"));
    LoadNow(AdFormat::Interstitial, Inter);
    LoadNow(AdFormat::Rewarded, Rewarded);
    n.ShowAd(AdFormat::Interstitial, Inter, "p");
    // No pump runs between the two shows, yet the second is already refused. Being refused does
    // not spend its ad, unlike a failed display.
    n.ShowAd(AdFormat::Rewarded, Rewarded, "p");
    PumpOnce();
    EXPECT_TRUE(rec->Has("REWARDED:displayFailed:FULLSCREEN_AD_ALREADY_SHOWING"));
    EXPECT_TRUE(n.IsAdReady(AdFormat::Rewarded, Rewarded));  // kept for later
    EXPECT_EQ(n.CurrentOverlay().format, AdFormat::Interstitial);
}

TEST_F(SimulatedAdNetworkTest, DisplayFailureRateFailsTheShowAndUsesTheAdUp) {
    settings.displayFailureRate = 0.5;
    auto& n = Ready();
    LoadNow(AdFormat::Interstitial, Inter);
    // Set after the load so that the show takes this draw; 0.1 is below the display failure rate
    // of 0.5.
    draws = {0.1};
    n.ShowAd(AdFormat::Interstitial, Inter, "p");
    PumpOnce();
    EXPECT_TRUE(rec->Has("INTER:displayFailed:UNSPECIFIED"));
    EXPECT_FALSE(n.CurrentOverlay().active);
    EXPECT_FALSE(n.IsAdReady(AdFormat::Interstitial, Inter));
}

// Being ready and being on screen are separate states. The reload takes 1 second of a 5 second ad,
// so the overlay is still up when the next ad becomes ready.
TEST_F(SimulatedAdNetworkTest, AUnitLoadsItsNextAdWhileTheCurrentOneIsShowing) {
    auto& n = Ready();
    LoadNow(AdFormat::Interstitial, Inter);
    n.ShowAd(AdFormat::Interstitial, Inter, "p");
    LoadNow(AdFormat::Interstitial, Inter);
    EXPECT_EQ(rec->Count("INTER:loaded"), 2);
    EXPECT_TRUE(n.IsAdReady(AdFormat::Interstitial, Inter));
    EXPECT_TRUE(n.CurrentOverlay().active);
}

TEST_F(SimulatedAdNetworkTest, ShowOrHideOfANeverCreatedViewIsIgnored) {
    auto& n = Ready();
    n.ShowView(Banner);
    n.HideView(Banner);
    n.LoadView(Banner);
    n.SetViewPlacement(Banner, "Banner");
    // Twice the load latency, so a load wrongly started by LoadView would have been answered by
    // now.
    Advance(2);
    EXPECT_TRUE(n.Views().empty());
    EXPECT_TRUE(rec->seen.empty());
    EXPECT_TRUE(LogHas("never created is ignored"));
}

// Creating a view starts its first load without a call to LoadView, but the view stays hidden.
// Revenue belongs to the loaded ad and not to the ShowView call, so hiding and showing the same ad
// again pays nothing more.
TEST_F(SimulatedAdNetworkTest, ViewLoadsOnCreationAndPaysOncePerAdWhenShown) {
    auto& n = Ready();
    n.CreateView(AdFormat::Banner, Banner, AdViewPosition::BottomCenter);
    n.SetViewPlacement(Banner, "Banner");
    n.SetViewBackgroundColor(Banner, 0, 0, 0, 1);
    Advance(1);
    EXPECT_TRUE(rec->Has("BANNER:loaded"));
    ASSERT_EQ(n.Views().size(), 1u);
    EXPECT_TRUE(n.Views()[0].loaded);
    EXPECT_FALSE(n.Views()[0].Drawn());  // hidden until shown
    EXPECT_FALSE(rec->Has("BANNER:revenue"));

    n.ShowView(Banner);
    PumpOnce();
    EXPECT_TRUE(n.Views()[0].Drawn());
    EXPECT_EQ(n.Views()[0].position, AdViewPosition::BottomCenter);
    EXPECT_TRUE(n.Views()[0].hasBackground);
    n.HideView(Banner);
    n.ShowView(Banner);  // the same ad again: no second impression
    PumpOnce();
    EXPECT_EQ(rec->Count("BANNER:revenue"), 1);
    EXPECT_EQ(rec->revenue.back().placement, "Banner");
    n.HideView(Banner);
    EXPECT_FALSE(n.Views()[0].Drawn());
}

TEST_F(SimulatedAdNetworkTest, ShownViewRefreshesAndAHiddenOneWaitsUntilShown) {
    settings.bannerRefreshSeconds = 30;
    auto& n = Ready();
    n.CreateView(AdFormat::Mrec, Banner, AdViewPosition::Centered);
    Advance(1);
    n.ShowView(Banner);
    Advance(31);  // refresh at 31 s, loaded at 32 s
    EXPECT_EQ(rec->Count("MREC:loaded"), 1);
    Advance(1);
    EXPECT_EQ(rec->Count("MREC:loaded"), 2);
    // The first ad and its replacement each pay once, the second without another call to ShowView.
    EXPECT_EQ(rec->Count("MREC:revenue"), 2);
    n.HideView(Banner);
    // Two full refresh periods pass while the view is hidden, and no new ad may be loaded.
    Advance(60);
    EXPECT_EQ(rec->Count("MREC:loaded"), 2);
    n.ShowView(Banner);
    // The overdue refresh starts as soon as the view is shown, so the load latency of 1 second is
    // all there is to wait for.
    Advance(1.1);
    EXPECT_EQ(rec->Count("MREC:loaded"), 3);
}

TEST_F(SimulatedAdNetworkTest, DebuggerListsEachUnitWithoutItsFullId) {
    settings.fillRate = 0.5;
    auto& n = Ready();
    // Each load takes two draws, failure then fill. The interstitial gets 0.9 and 0.1 and fills,
    // since 0.1 is below 0.5; the rewarded ad gets 0.9 and 0.9 and does not.
    draws = {0.9, 0.1, 0.9, 0.9};  // a fill, then no fill
    LoadNow(AdFormat::Interstitial, Inter);
    LoadNow(AdFormat::Rewarded, Rewarded);
    // The clock does not move after this, so the banner's first load is still pending when the
    // debugger is read.
    n.CreateView(AdFormat::Banner, Banner, AdViewPosition::TopCenter);
    n.ShowMediationDebugger();
    auto d = n.CurrentDebugger();
    EXPECT_TRUE(d.visible);
    EXPECT_TRUE(d.initialized);
    ASSERT_EQ(d.rows.size(), 3u);
    std::map<AdFormat, SimulatedAdNetwork::DebuggerRow> rows;
    // Indexed by format so that the test does not depend on the order of the rows.
    for (auto& r : d.rows) rows[r.format] = r;
    EXPECT_EQ(rows[AdFormat::Interstitial].state, "ready");
    EXPECT_EQ(rows[AdFormat::Rewarded].state, "idle");
    EXPECT_EQ(rows[AdFormat::Rewarded].lastError, "NO_FILL");
    EXPECT_EQ(rows[AdFormat::Banner].state, "loading");
    EXPECT_TRUE(rows[AdFormat::Banner].created);
    for (auto& r : d.rows) {
        // The ids are 15 or 16 characters long. A row may show 7, and the middle part must be
        // among what was cut.
        EXPECT_EQ(r.unit.size(), 7u);
        EXPECT_EQ(r.unit.find("unit"), std::string::npos);
    }
    n.CloseDebugger();
    EXPECT_FALSE(n.CurrentDebugger().visible);
}

TEST_F(SimulatedAdNetworkTest, SameSeedGivesTheSameOutcomes) {
    settings.fillRate = 0.5;
    settings.failureRate = 0.1;
    // Plays a whole session with its own network and generator, and returns every recorded line.
    // The generator is held by a shared pointer so that the draw function owns it and can still be
    // copied.
    auto run = [&](unsigned seed) {
        auto rng = std::make_shared<std::mt19937>(seed);
        SimulatedAdNetwork n(settings, [rng] { return std::uniform_real_distribution<double>(0, 1)(*rng); });
        Recorder r(n);
        n.Initialize();
        Advance(1);
        for (int i = 0; i < 20; ++i) {
            n.LoadAd(AdFormat::Interstitial, Inter);
            // Slightly more than the load latency, just as the 5.1 below is slightly more than the
            // ad length, so each step is finished before the next begins. Rounds without a fill
            // skip the show.
            Advance(1.1);
            if (n.IsAdReady(AdFormat::Interstitial, Inter)) {
                n.ShowAd(AdFormat::Interstitial, Inter, "p");
                Advance(5.1);
                n.CloseOverlay();
            }
        }
        Advance(1);
        return r.seen;
    };
    auto a = run(7), b = run(7);
    EXPECT_EQ(a, b);
    // Two empty or uniform lists would be equal as well, so these checks make sure the seed
    // produced both fills and misses.
    EXPECT_GT(std::count(a.begin(), a.end(), "INTER:loaded"), 0);
    EXPECT_GT(std::count(a.begin(), a.end(), "INTER:loadFailed:NO_FILL"), 0);
}

TEST_F(SimulatedAdNetworkTest, ADestroyedNetworkNeverCallsBackLate) {
    auto& n = Ready();
    int calls = 0;
    n.Callbacks(AdFormat::Interstitial).loaded.Subscribe([&](const std::string&, const AdInfo&) { ++calls; });
    n.LoadAd(AdFormat::Interstitial, Inter);
    rec.reset();
    // The network goes away with its load still unanswered. Whatever it left on the main-thread
    // queue must notice this and not touch the destroyed object.
    net.reset();
    Advance(5);  // the pending answer finds the network gone
    EXPECT_EQ(calls, 0);
}
}  // namespace

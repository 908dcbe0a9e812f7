/*
 * Runs the ad controller against a fake ad network and the engine's clock, to pin down when it
 * loads, shows, refuses and retries ads. A test scripts the network's answers, starts the ad
 * layer, calls the controller, advances time, then checks the network's call counts, the
 * controller's events and its flags. Answers meant for the first loads must be scripted before
 * start-up, which sends those requests. engine.Run counts frames and engine.RunFor counts seconds.
 * Many tests first let a gap run out, since a show too soon after set-up or a close is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AdLayerFixture.h"
#include "adlayer/AdConstants.h"
#include "adlayer/AdsIds.h"
#include "engine/Object.h"
#include "flags/FbRemoteValues.h"
#include "services/alert/InGameNativeAlert.h"

namespace {

using AdType = AdController::AdType;
using BannerAdTypes = AdController::BannerAdTypes;

// The id the network knows a format by, needed where a test raises that format's callbacks by
// hand; the empty string covers a value outside the enum.
std::string Unit(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return AdsIds::InterstitialAdUnitId();
        case AdFormat::Rewarded: return AdsIds::RewardedAdUnitId();
        case AdFormat::AppOpen: return AdsIds::AppOpenAdUnitId_MAX();
        case AdFormat::Banner: return AdsIds::BannerAdUnitId();
        case AdFormat::Mrec: return AdsIds::MRECBannerAdUnitId();
    }
    return {};
}

class AdControllerTest : public AdLayerTest {
protected:
    // Counters of the controller's reward events, subscribed the way the ad facade does.
    int gave = 0, cancelled = 0, noVideo = 0;
    // Kept in order rather than counted, so a test can demand off then on as {false, true}.
    std::vector<bool> sound;

    void Subscribe() {
        AdController::gaveRewardMethod.Add([this] { ++gave; });
        AdController::cancelRewardedAdMethod.Add([this] { ++cancelled; });
        AdController::noRewardedVideoMethod.Add([this] { ++noVideo; });
        AdController::updateGameSoundMethod.Add([this](bool on) { sound.push_back(on); });
    }

    size_t Alerts() const { return Services::InGameAlert() ? Services::InGameAlert()->Count() : 0; }
};

// --- retry delays ---

struct RetryCase {
    // Becomes part of the test's name, so it must be unique within the suite and use only letters,
    // digits or underscores.
    const char* name;
    AdFormat format;
    const char* op;   // the network call a retry makes
};

class RetryDelayTest : public AdControllerTest, public ::testing::WithParamInterface<RetryCase> {};

// Each failure doubles the wait, from 2 s up to a ceiling of 64 s, so the sixth and the seventh
// failure both wait 64.
TEST_P(RetryDelayTest, SevenFailuresInARowWaitTwoToSixtyFourSeconds) {
    const RetryCase& c = GetParam();
    // A default answer, unlike a queued one, serves the later loads as well, so the retries keep
    // failing.
    ads->SetDefaultLoad(c.format, FakeAdNetwork::Fail(AdErrorCode::NoFill));
    StartLayer();
    // The first request failed at set-up; each retry is one more request of the same kind.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    int calls = ads->Count(c.op, c.format);
    double last = Time::unscaledTime;
    for (double delay : expected) {
        // The 70 s limit is longer than the longest wait; the new request is noticed by its count,
        // and the time is then measured from the previous one.
        ASSERT_TRUE(RunUntil([&] { return ads->Count(c.op, c.format) > calls; }, 70)) << "no retry after " << delay;
        calls = ads->Count(c.op, c.format);
        EXPECT_NEAR(Time::unscaledTime - last, delay, 0.1) << c.name;
        last = Time::unscaledTime;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RetryDelayTest,
                         ::testing::Values(RetryCase{"interstitial", AdFormat::Interstitial, "load"},
                                           RetryCase{"rewarded", AdFormat::Rewarded, "load"},
                                           RetryCase{"banner", AdFormat::Banner, "loadView"},
                                           RetryCase{"appOpen", AdFormat::AppOpen, "load"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two failures cost 2 s and 4 s, so the third request, which fills, goes out at about 6 s, within
// the 10 s limit.
TEST_F(AdControllerTest, ASuccessfulLoadRestartsTheRetryDelaysAtTwoSeconds) {
    ads->QueueLoad(AdFormat::Interstitial, FakeAdNetwork::Fail(AdErrorCode::NoFill));
    ads->QueueLoad(AdFormat::Interstitial, FakeAdNetwork::Fail(AdErrorCode::NoFill));
    ads->QueueLoad(AdFormat::Interstitial, FakeAdNetwork::Fill());
    StartLayer();
    ASSERT_TRUE(RunUntil([&] { return ads->Count("load", AdFormat::Interstitial) == 3; }, 10));
    engine.Run(2);
    EXPECT_EQ(controller()->interstitialRetryAttempt, 0);
    EXPECT_TRUE(controller()->IsInterstitialAdAvailable());

    // Shown and closed: the reload fails, and its retry comes after 2 s again.
    ads->QueueLoad(AdFormat::Interstitial, FakeAdNetwork::Fail(AdErrorCode::NetworkError));
    engine.RunFor(1.1);
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    ASSERT_TRUE(ads->IsShowing());
    ads->Close();   // the reload is requested at once
    // Counted after the close, so the reload is already included and the next increase is its
    // retry.
    int calls = ads->Count("load", AdFormat::Interstitial);
    double closedAt = Time::unscaledTime;
    ASSERT_TRUE(RunUntil([&] { return ads->Count("load", AdFormat::Interstitial) > calls; }, 5));
    EXPECT_NEAR(Time::unscaledTime - closedAt, 2, 0.1);
    // One, not three: the fill in between set the counter back to 0.
    EXPECT_EQ(controller()->interstitialRetryAttempt, 1);
    EXPECT_TRUE(Log::Contains("-------- Interstitial failed to load with error code: NETWORK_ERROR --------"));
}

// A request that gets no answer holds its loading flag for 60 s, during which new loads of that
// format are refused; then the flag drops and a load goes through again.
TEST_F(AdControllerTest, LoadsThatNeverAnswerStopBlockingNewLoadsAfterSixtySeconds) {
    ads->SetDefaultLoad(AdFormat::Rewarded, FakeAdNetwork::NoAnswer());
    ads->SetDefaultLoad(AdFormat::Interstitial, FakeAdNetwork::NoAnswer());
    StartLayer();
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial}) EXPECT_EQ(ads->Count("load", f), 1);
    controller()->LoadRewardedAd();
    controller()->LoadInterstitial();
    EXPECT_EQ(ads->Count("load", AdFormat::Rewarded), 1) << "refused while the first request is in flight";
    // Just past the 60 s limit, counted from the requests made at start-up.
    engine.RunFor(60.2);
    EXPECT_FALSE(controller()->isRewardedAdisbeingLoaded);
    EXPECT_FALSE(controller()->isInterstitialAdisbeingLoaded);
    controller()->LoadRewardedAd();
    controller()->LoadInterstitial();
    EXPECT_EQ(ads->Count("load", AdFormat::Rewarded), 2);
    EXPECT_EQ(ads->Count("load", AdFormat::Interstitial), 2);
}

// --- gaps ---

struct GapCase {
    double secondsAfterClose;
    bool shown;
};

class InterstitialGapTest : public AdControllerTest, public ::testing::WithParamInterface<GapCase> {};

// The gap is counted from the close: with adDelay at 5, requests after 1 s and 4.8 s are refused
// and one after 5.1 s is allowed.
TEST_P(InterstitialGapTest, AnInterstitialWaitsAdDelaySecondsAfterTheLastClose) {
    StartLayer();
    AdConstants::adDelay = 5;
    engine.RunFor(5.1);   // past the set-up gap
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    ASSERT_TRUE(ads->IsShowing());
    ads->Close();
    engine.Run(2);   // the reload answers
    // Two frames at 60 per second have passed since the close, so they come off the wait: for 4.8
    // s it runs about 4.767 s more.
    engine.RunFor(GetParam().secondsAfterClose - 2.0 / 60);
    int shows = ads->Count("show", AdFormat::Interstitial);
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    // The earlier show is in the count already, so only an increase means this request got
    // through.
    EXPECT_EQ(ads->Count("show", AdFormat::Interstitial) > shows, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Gap, InterstitialGapTest, ::testing::Values(GapCase{1, false}, GapCase{4.8, false}, GapCase{5.1, true}));

// The gap also runs from set-up: nothing has been shown yet, still the request is refused until 3
// s have passed.
TEST_F(AdControllerTest, AnInterstitialRightAfterSetUpWaitsForTheGapToo) {
    StartLayer();
    AdConstants::adDelay = 3;
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    EXPECT_EQ(ads->Count("show", AdFormat::Interstitial), 0);
    EXPECT_TRUE(Log::Contains("-------- Interstitial Ad is not ready yet --------"));
    engine.RunFor(3.1);
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    EXPECT_EQ(ads->Count("show", AdFormat::Interstitial), 1);
}

// Rewarded ads have a gap of their own, about 2 s from the close: a request inside it raises
// noRewardedVideoMethod and one alert, and one after it shows.
TEST_F(AdControllerTest, ASecondRewardedRequestWithinTwoSecondsOfACloseGetsTheNoAdAlert) {
    Subscribe();
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    ads->FinishAd(true);
    engine.Run(2);
    EXPECT_EQ(gave, 1);
    ASSERT_TRUE(controller()->IsRewardedAdAvailable() == false);   // loaded again, but the gap holds

    controller()->ShowAd(AdType::REWARDED, "Reward_stun");
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(Alerts(), 1u);
    ASSERT_NE(Services::InGameAlert()->Current(), nullptr);
    EXPECT_EQ(Services::InGameAlert()->Current()->title, "Try Later");
    EXPECT_EQ(Services::InGameAlert()->Current()->message, "Ad is Not Available right now.");

    engine.RunFor(2.1);
    int shows = ads->Count("show", AdFormat::Rewarded);
    controller()->ShowAd(AdType::REWARDED, "Reward_stun");
    EXPECT_EQ(ads->Count("show", AdFormat::Rewarded), shows + 1);
}

TEST_F(AdControllerTest, AGrantedRewardRestartsTheInterstitialGap) {
    StartLayer();
    AdConstants::adDelay = 4;
    engine.RunFor(4.1);
    ASSERT_TRUE(controller()->shouldResetIntersititialTimeOnReward);
    controller()->ShowAd(AdType::REWARDED, "Reward_x2_salary");
    engine.Run(2);
    ads->FinishAd(true);
    engine.Run(1);
    // No interstitial is shown in this test, so the gap can only have been restarted by the
    // reward.
    EXPECT_FALSE(controller()->IsInterstitialAdAvailable());
    engine.RunFor(4.1);
    EXPECT_TRUE(controller()->IsInterstitialAdAvailable());
}

// --- the reward is decided at the close ---

struct RewardCase {
    const char* name;
    bool rewardBeforeClose;
    bool rewardAfterClose;
    int gave, cancelled;
};

class RewardDecisionTest : public AdControllerTest, public ::testing::WithParamInterface<RewardCase> {};

// The controller decides between gave and cancelled when the ad closes, so a report that arrives
// after the close still ends as cancelled.
TEST_P(RewardDecisionTest, TheRewardCountsOnlyWhenReportedBeforeTheClose) {
    const RewardCase& c = GetParam();
    Subscribe();
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowAd(AdType::REWARDED, "Reward_x2_salary");
    engine.Run(2);
    ASSERT_TRUE(ads->IsShowing());
    if (c.rewardBeforeClose) ads->GrantReward();
    EXPECT_EQ(gave, 0) << "never paid from the reward report itself";
    std::string unit = AdsIds::RewardedAdUnitId();
    ads->Close();
    if (c.rewardAfterClose) ads->SendReward(unit);
    engine.Run(1);
    EXPECT_EQ(gave, c.gave);
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_EQ(noVideo, 0);
    // Off at the show and on again at the close, whichever way the reward was decided.
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));
    if (c.rewardAfterClose) {
        // The late report only set the flag; the next show clears it first.
        EXPECT_TRUE(AdConstants::sawRewarded);
        // Waits out the rewarded gap, so that the next ShowAd really shows.
        engine.RunFor(2.1);
        controller()->ShowAd(AdType::REWARDED, "Reward_spray");
        // Read straight after ShowAd, with no frame in between, so the show itself does the
        // clearing.
        EXPECT_FALSE(AdConstants::sawRewarded);
    }
}

INSTANTIATE_TEST_SUITE_P(Close, RewardDecisionTest,
                         ::testing::Values(RewardCase{"rewardThenClose", true, false, 1, 0},
                                           RewardCase{"closeWithoutReward", false, false, 0, 1},
                                           RewardCase{"rewardAfterClose", false, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancelled ad does not call or remove the gaveRewardMethod handlers, so the first one is still
// there for the second ad's reward and both count 1.
TEST_F(AdControllerTest, AHandlerLeftSubscribedAfterACancelledAdIsCalledAtTheNextGrantedReward) {
    StartLayer();
    engine.RunFor(2.1);
    int first = 0, second = 0;
    int id1 = AdController::gaveRewardMethod.Add([&] { ++first; });
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    ads->FinishAd(false);   // closed early: cancelled, the handler stays
    engine.RunFor(2.2);
    // Declared before Add so that the handler can capture it by reference; it holds the real id by
    // the time the reward calls the handler, which then removes itself.
    int id2 = 0;
    id2 = AdController::gaveRewardMethod.Add([&] {
        ++second;
        AdController::gaveRewardMethod.Remove(id2);
    });
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    ads->FinishAd(true);
    engine.Run(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The event is static and outlives the test, while the handler refers to the local counter, so
    // it has to be removed here.
    AdController::gaveRewardMethod.Remove(id1);
}

// A display failure is neither a reward nor a cancel: it takes the no-video path, the sound comes
// back on and resumeFromAds ends false.
TEST_F(AdControllerTest, ARewardedDisplayFailureRestoresSoundAndShowsTheNoAdAlert) {
    Subscribe();
    StartLayer();
    engine.RunFor(2.1);
    ads->FailNextDisplay(AdFormat::Rewarded, AdErrorCode::FullscreenAdNotReady);
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(gave + cancelled, 0);
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));
    EXPECT_FALSE(AdConstants::resumeFromAds);
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_TRUE(Log::Contains("-------- Rewarded ad failed to display with error code: FULLSCREEN_AD_NOT_READY --------"));
}

TEST_F(AdControllerTest, BeforeTheSdkIsReadyARewardedRequestGetsTheAlertAndNoLoad) {
    Subscribe();
    // The SDK does not report ready here, so the test waits for the component's own start instead
    // of for the SDK.
    ads->answerInitialize = false;
    StartAdLayer();
    ASSERT_TRUE(RunUntil([] { return controller() && controller()->started(); }));
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    // One from the rewarded request; the interstitial is dropped without raising this event.
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(ads->Count("load"), 0);
    EXPECT_EQ(ads->Count("show"), 0);
}

// --- the ads switch ---

TEST_F(AdControllerTest, WithAdsOffInterstitialsStopEntirelyButRewardedAdsStillShow) {
    Subscribe();
    StartLayer();
    engine.RunFor(2.1);
    AdConstants::disableAds();
    // The fallback is 1, so reading 0 shows the key was really written.
    EXPECT_EQ(Prefs::GetInt("ADS_KEY", 1), 0);
    int loads = ads->Count("load", AdFormat::Interstitial);
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    controller()->LoadAd(AdType::INTERSTITIAL);
    EXPECT_EQ(ads->Count("load", AdFormat::Interstitial), loads) << "not even a load";
    EXPECT_EQ(ads->Count("show", AdFormat::Interstitial), 0);
    EXPECT_FALSE(controller()->IsInterstitialAdAvailable());

    EXPECT_TRUE(controller()->IsRewardedAdAvailable());
    controller()->ShowAd(AdType::REWARDED, "Reward_x2_salary");
    engine.Run(2);
    // Taken while the ad is up, so the increase after FinishAd is the reload.
    int rewardedLoads = ads->Count("load", AdFormat::Rewarded);
    ads->FinishAd(true);
    engine.Run(1);
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(ads->Count("load", AdFormat::Rewarded), rewardedLoads + 1) << "rewarded ads keep reloading";

    AdConstants::EnableAds();
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
}

// The types in the loop fall through both calls: no network call, and no alert either.
TEST_F(AdControllerTest, AdTypesAboveThreeDoNothing) {
    StartLayer();
    engine.RunFor(2.1);
    // Drops the start-up requests, so an empty list afterwards speaks for the loop alone.
    ads->ClearCalls();
    for (AdType t : {AdType::NO_AD, AdType::OPEN_AD, AdType::OPEN_AD_MAX, AdType::INTERSTITIAL_LIMITED}) {
        controller()->ShowAd(t, "x");
        controller()->LoadAd(t);
    }
    engine.Run(2);
    EXPECT_TRUE(ads->Calls().empty());
    EXPECT_EQ(Alerts(), 0u);
}

// STATIC is shown as an interstitial and REWARDED_INTERSTITIAL as a rewarded ad, with the caller's
// placement passed through.
TEST_F(AdControllerTest, StaticAndRewardedInterstitialGoToTheirFormats) {
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowAd(AdType::STATIC, "a");
    engine.Run(2);
    EXPECT_EQ(ads->ShowingFormat(), AdFormat::Interstitial);
    ads->Close();
    engine.Run(2);
    controller()->ShowAd(AdType::REWARDED_INTERSTITIAL, "b");
    engine.Run(2);
    EXPECT_EQ(ads->ShowingFormat(), AdFormat::Rewarded);
    EXPECT_EQ(ads->ShowingPlacement(), "b");
}

// --- banner hand-over around full-screen ads ---

TEST_F(AdControllerTest, TheBannerHidesWhileAFullScreenAdIsUpAndComesBack) {
    Subscribe();
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    const std::string banner = AdsIds::BannerAdUnitId();
    ASSERT_TRUE(ads->FindView(banner) && ads->FindView(banner)->visible);
    ASSERT_TRUE(controller()->isBannerAdShowing);

    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    // The banner is hidden inside ShowAd itself, before a frame runs, and comes back inside the
    // close in the same way.
    EXPECT_FALSE(ads->FindView(banner)->visible);
    EXPECT_TRUE(AdConstants::resumeFromAds);
    engine.Run(2);
    ads->Close();
    EXPECT_TRUE(ads->FindView(banner)->visible);
    EXPECT_FALSE(AdConstants::resumeFromAds);
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(sound, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Log::Contains("-------- Game Sound => OFF --------"));
    EXPECT_TRUE(Log::Contains("-------- Game Sound => ON --------"));
}

TEST_F(AdControllerTest, WithTheBannerFlagOffTheBannerIsLeftAloneAroundFullScreenAds) {
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    // Switched off only once the banner is up, so the test covers the hand-over and not the first
    // show.
    FbRemoteValues::bannerAdEnabled = false;
    ads->ClearCalls();
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    ads->Close();
    EXPECT_EQ(ads->Count("hideView"), 0);
    EXPECT_EQ(ads->Count("showView"), 0);
}

TEST_F(AdControllerTest, DisablingAdsHidesTheBannerAndEverySwitchOffShowIsIgnored) {
    StartLayer();
    controller()->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    const std::string banner = AdsIds::BannerAdUnitId();
    AdConstants::disableAds();
    EXPECT_FALSE(ads->FindView(banner)->visible);
    ads->ClearCalls();
    for (BannerAdTypes t : {BannerAdTypes::BANNER, BannerAdTypes::ADAPTIVE, BannerAdTypes::NATIVE, BannerAdTypes::IDLE_NATIVE})
        controller()->ShowBannerAd(t, "Banner");
    EXPECT_EQ(ads->Count("showView"), 0);
    AdConstants::EnableAds();
    EXPECT_FALSE(ads->FindView(banner)->visible) << "enabling ads does not show it again";
}

TEST_F(AdControllerTest, WithAdsOffAtStartUpTheBannerIsNeverCreated) {
    // Must be stored before start-up, because that is when the views are created.
    Prefs::SetInt("ADS_KEY", 0);
    StartLayer();
    EXPECT_EQ(ads->Count("createView", AdFormat::Banner), 0);
    EXPECT_EQ(ads->Count("createView", AdFormat::Mrec), 1) << "the MREC ignores the ads switch at set-up";
}

TEST_F(AdControllerTest, ABannerThatFailsFirstIsNotShownAutomaticallyLater) {
    ads->QueueLoad(AdFormat::Banner, FakeAdNetwork::Fail(AdErrorCode::NoFill));
    StartAdLayer();
    controller()->showBannerOnIntialization = true;
    ASSERT_TRUE(RunUntil([] { return controller()->isSdkInitialized; }));
    // The second request is the retry, due about 2 s after the first failure.
    ASSERT_TRUE(RunUntil([&] { return ads->Count("loadView", AdFormat::Banner) >= 2; }, 5));
    engine.Run(2);
    EXPECT_TRUE(controller()->isBannerAdShowing);
    EXPECT_FALSE(ads->FindView(AdsIds::BannerAdUnitId())->visible);
    // The request to show at start is cleared even though the banner never appeared.
    EXPECT_FALSE(controller()->showBannerOnIntialization);
}

TEST_F(AdControllerTest, ABannerSetToShowOnStartShowsAfterItsFirstLoad) {
    StartAdLayer();
    // Has to be set between creating the layer and the SDK reporting ready, since the first banner
    // load follows from there.
    controller()->showBannerOnIntialization = true;
    ASSERT_TRUE(RunUntil([] { return controller()->isSdkInitialized; }));
    engine.Run(3);
    const auto* v = ads->FindView(AdsIds::BannerAdUnitId());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->visible);
    EXPECT_EQ(v->placement, "BannerOnStart");
}

// --- lifetime ---

TEST_F(AdControllerTest, ASecondControllerDestroysItselfButStillCountsTheLaunch) {
    // An extra controller removes itself, yet it still adds a session and sends the consent and
    // do-not-sell settings once more.
    StartLayer();
    int sessions = AdConstants::getGameSession();
    ads->ClearCalls();
    Object* second = Object::Create("AnotherController");
    second->AddComponent<AdController>();
    engine.Run(1);
    EXPECT_EQ(AdConstants::getGameSession(), sessions + 1);
    EXPECT_EQ(ads->Count("consent"), 1);
    EXPECT_EQ(ads->Count("doNotSell"), 1);
    EXPECT_EQ(ads->consent, true);
    EXPECT_EQ(ads->doNotSell, false);
    EXPECT_NE(controller(), nullptr);
    // The surviving controller is the first one; the newcomer's object was named differently.
    EXPECT_EQ(controller()->gameObject()->name, "AdLayer");
}

TEST_F(AdControllerTest, CallbacksAfterTheControllerIsGoneReachNothing) {
    StartLayer();
    engine.RunFor(2.1);
    controller()->ShowAd(AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    // Destroyed while its rewarded ad is still up, so a reward and a close are yet to be reported.
    Object::Destroy(controller()->gameObject());
    engine.Run(1);
    ASSERT_EQ(controller(), nullptr);
    // Every format reports after the controller is destroyed: nothing may reach it.
    ads->GrantReward();
    ads->Close();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec}) {
        ads->PayRevenue(f, Unit(f));
        ads->Callbacks(f).loaded.Raise(Unit(f), AdInfo{});
        ads->Callbacks(f).loadFailed.Raise(Unit(f), AdError{});
        ads->Callbacks(f).hidden.Raise(Unit(f), AdInfo{});
    }
    // 70 s outlasts both the longest retry delay, 64 s, and the 60 s load limit.
    engine.RunFor(70);   // and no retry or watchdog fires
    EXPECT_FALSE(Log::Contains("-------- Gave Reward --------"));
}

TEST_F(AdControllerTest, AnEmptyUnitIdSwitchesItsFormatOffWithoutNetworkCalls) {
    ServiceSettings s;
    s.ads.units.interstitial.clear();
    s.ads.units.banner.clear();
    // Installed before the layer starts, so set-up already meets the empty ids.
    InstallServices(s);
    StartLayer();
    EXPECT_EQ(ads->Count("load", AdFormat::Interstitial), 0);
    EXPECT_EQ(ads->Count("createView", AdFormat::Banner), 0);
    controller()->ShowAd(AdType::INTERSTITIAL, "lvl_complt");
    controller()->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    controller()->HideBannerAd(BannerAdTypes::BANNER);
    for (const auto& call : ads->Calls()) {
        // These calls concern the SDK as a whole and carry no ad unit; any other call must have
        // one.
        if (call.op == "consent" || call.op == "doNotSell" || call.op == "initialize" || call.op == "debugger") continue;
        EXPECT_FALSE(call.unitId.empty()) << call.op;
    }
    EXPECT_FALSE(controller()->IsInterstitialAdAvailable());
}

TEST_F(AdControllerTest, TestStatusOpensTheMediationDebuggerAfterStartUp) {
    StartAdLayer();
    controller()->adStatus = AdController::AdStatus::Test;
    // OnValidate is called by hand here; it makes the object's name follow adStatus, adding the
    // suffix once for Test and removing it for Live.
    controller()->OnValidate();
    EXPECT_EQ(controller()->gameObject()->name, "AdLayer(** Test ADs **)");
    controller()->OnValidate();
    EXPECT_EQ(controller()->gameObject()->name, "AdLayer(** Test ADs **)") << "the suffix is added once";
    ASSERT_TRUE(RunUntil([] { return controller()->isSdkInitialized; }));
    EXPECT_EQ(ads->Count("debugger"), 1);
    controller()->adStatus = AdController::AdStatus::Live;
    controller()->OnValidate();
    EXPECT_EQ(controller()->gameObject()->name, "AdLayer");
}

}  // namespace

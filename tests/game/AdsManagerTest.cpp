/*
 * Runs the game with a scripted ad network and checks what the static ad functions show, when
 * their callbacks run and what the player is paid. A test normally begins with StartWithAds, which
 * fills the two pointers that the others read. It then requests an ad directly or through a
 * level's claim buttons, moves game time with Wait or Step, and ends the ad through the fake.
 * Static switches such as AdConstants::showInterstitialAd and the remote flags decide whether an
 * ad is available or wanted, so their order relative to the scene start matters.
 */
#include "GameFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/LevelCompleteShow.h"

namespace {

// The facade over the real ad controller, on a scripted ad network.
class AdsManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Written after the base SetUp, so nothing done there can replace it.
        FbRemoteValues::interAdDelay = 0;   // no timed ad break unless a test asks for one
    }
    void StartWithAds(std::vector<Day> days) {
        GameData::SetCharacterType(CharacterType::Male);
        StartGame(std::move(days), false);
        fake = StartAds();
        ads = AdsManager::instance.get();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ads);
        // Drops the calls made while the ads started, so that Shows() counts only what the test
        // itself causes.
        fake->ClearCalls();
    }
    int Shows(AdFormat f) const { return fake->Count("show", f); }
    // A new start of the game scene with the timed ad break's period set.
    void RestartSceneWithAdBreak(int period) {
        // The period must be set before the scene loads, because the ad break timer takes its
        // value at scene start.
        FbRemoteValues::interAdDelay = period;
        engine->LoadSceneNow(1);
        // The days go to the driver of the newly loaded scene, and before the Step after which a
        // level has to exist.
        gm().days = {MakeDay(1)};
        Step();
        ASSERT_TRUE(level());
    }

    FakeAdNetwork* fake = nullptr;
    // Fetched once and still read after RestartSceneWithAdBreak, so the tests rely on this object
    // outliving a scene load.
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, AnInterstitialCallbackComesTwoAndAHalfSecondsAfterTheRequest) {
    StartWithAds({MakeDay(1)});
    int calls = 0;
    AdsManager::ShowInterstitialAd("lvl_complt", [&] { ++calls; });
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(fake->ShowingPlacement(), "lvl_complt");
    // The ad is never closed here, so the callback depends on time alone: none at 2.4 s, one at
    // 2.55 s, on either side of the 2.5 s delay.
    Wait(2.4);
    EXPECT_EQ(calls, 0);
    Wait(0.15);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, NoInterstitialReadyMeansNoShowAndNoCallback) {
    StartWithAds({MakeDay(1)});
    AdConstants::showInterstitialAd = false;   // the policy refuses: nothing is available
    int calls = 0;
    AdsManager::ShowInterstitialAd("lvl_complt", [&] { ++calls; });
    // Twice the usual 2.5 s delay, so a callback that was merely late would still be counted.
    Wait(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
}

TEST_F(AdsManagerTest, WithAdsTurnedOffNothingShowsButCallbacksAndRewardsStillCome) {
    StartWithAds({MakeDay(1)});
    // With this switch on, the interstitial's callback keeps its 2.5 s delay while the reward is
    // paid inside the call, which is why only the first is checked after the wait.
    ads->dispableAds = true;
    int closed = 0, rewarded = 0;
    AdsManager::ShowInterstitialAd("lvl_complt", [&] { ++closed; });
    AdsManager::ShowRewardedAd("Reward_x2_salary", [&] { ++rewarded; });
    EXPECT_EQ(rewarded, 1) << "the reward is granted at once";
    AdsManager::ShowBannerAd("Banner");
    Wait(2.6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
    EXPECT_EQ(Shows(AdFormat::Rewarded), 0);
    EXPECT_EQ(fake->Count("showView"), 0);
}

TEST_F(AdsManagerTest, ARewardRunsTheActionOnceAfterTheAdCloses) {
    StartWithAds({MakeDay(1)});
    int rewarded = 0;
    AdsManager::ShowRewardedAd("Reward_spray", [&] { ++rewarded; });
    ASSERT_EQ(fake->ShowingFormat(), AdFormat::Rewarded);
    EXPECT_EQ(fake->ShowingPlacement(), "Reward_spray");
    EXPECT_TRUE(Log::Contains("========== Rewarded Ad Available =========="));
    fake->GrantReward();
    EXPECT_EQ(rewarded, 0) << "paid when the ad closes, not at the reward report";
    fake->Close();
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(AdsManager::HasPendingReward());
    // Fires the reward event a second time by hand. The count stays at 1 because the handler was
    // removed when it paid.
    AdController::gaveRewardMethod.Invoke();
    EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsManagerTest, ARequestEndedWithoutRewardIsDroppedAndNeverPaidLater) {
    StartWithAds({MakeDay(1)});
    int first = 0, second = 0;
    AdsManager::ShowRewardedAd("Reward_stun", [&] { ++first; });
    fake->Close();   // closed early: no reward
    EXPECT_FALSE(AdsManager::HasPendingReward());
    // Leaves AdDelayReward between two rewarded requests, with 0.2 s to spare, before asking for
    // the next one.
    Wait(AdConstants::AdDelayReward + 0.2);

    AdsManager::ShowRewardedAd("Reward_spray", [&] { ++second; });
    // The second ad ends with its reward given. If the first action were still attached, this same
    // event would run it too.
    fake->FinishAd(true);
    EXPECT_EQ(first, 0) << "the old request's action never runs";
    EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, ARequestWhoseAdCannotShowIsDropped) {
    StartWithAds({MakeDay(1)});
    int first = 0, second = 0;
    // The failure has to be armed before the request, since it applies to the next rewarded ad
    // displayed.
    fake->FailNextDisplay(AdFormat::Rewarded, AdErrorCode::FullscreenAdNotReady);
    AdsManager::ShowRewardedAd("Reward_stun", [&] { ++first; });
    // A short wait for the failure to be reported, after which the pending request must be gone.
    Wait(0.1);
    EXPECT_FALSE(AdsManager::HasPendingReward());
    Wait(AdConstants::AdDelayReward + 0.2);
    AdsManager::ShowRewardedAd("Reward_spray", [&] { ++second; });
    fake->FinishAd(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, NoRewardedAdAvailableShowsNothingAndKeepsNoHandler) {
    StartWithAds({MakeDay(1)});
    AdConstants::showRewardedAd = false;
    int rewarded = 0;
    AdsManager::ShowRewardedAd("Reward_x2_salary", [&] { ++rewarded; });
    EXPECT_EQ(Shows(AdFormat::Rewarded), 0);
    EXPECT_FALSE(AdsManager::HasPendingReward());
    // A handler left behind by the refused request would pay here.
    AdController::gaveRewardMethod.Invoke();
    EXPECT_EQ(rewarded, 0);
}

TEST_F(AdsManagerTest, WithoutAControllerEveryRequestIsDroppedSilently) {
    StartGameAsTeacher({MakeDay(1)});
    // The precondition of this test. Unlike the switched-off case above, where callbacks still
    // come, no callback runs at all without a controller.
    ASSERT_FALSE(AdController::instance);
    int calls = 0;
    AdsManager::ShowInterstitialAd("lvl_complt", [&] { ++calls; });
    AdsManager::ShowRewardedAd("Reward_x2_salary", [&] { ++calls; });
    AdsManager::ShowBannerAd("Banner");
    AdsManager::LoadInterstitial();
    EXPECT_FALSE(AdsManager::IsInterstitialReady());
    Wait(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsManagerTest, ASecondFacadeDestroysItself) {
    StartGameAsTeacher({MakeDay(1)});
    AdsManager* first = AdsManager::instance.get();
    // The Ref turns empty when its object is destroyed, so it can be tested after the Step, when a
    // plain pointer would dangle.
    Ref<Object> extra(Object::Create("AdsManager2"));
    extra->AddComponent<AdsManager>();
    Step();
    EXPECT_FALSE(extra);
    EXPECT_EQ(AdsManager::instance.get(), first);
}

// --- claims with ads ---

TEST_F(AdsManagerTest, ASinglePayClaimIsFollowedByTheLevelCompleteInterstitial) {
    StartWithAds({MakeDay(2)});
    FinishGraded(2);
    level()->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 16);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(fake->ShowingPlacement(), "lvl_complt");
    // The interstitial is still open during this wait, yet the level number goes from 0 to 1.
    Wait(0.7);
    EXPECT_EQ(GameManager::LevelNum(), 1) << "the advance does not wait for the ad";
}

TEST_F(AdsManagerTest, TheClaimCoinsWaitForTheInterstitialToClose) {
    StartWithAds({MakeDay(2)});
    FinishGraded(2);
    LevelCompleteShow* show = level()->completeShow.get();
    ASSERT_TRUE(show && show->coinLayer.get());
    Object* coin = show->coinLayer->gameObject()->FindDeep("Coin0");
    ASSERT_TRUE(coin);
    // Both Refs are taken before the claim because the level is destroyed during the test. After
    // the long wait only coinRef may be used, as the plain coin pointer cannot tell whether its
    // object still exists.
    Ref<Object> coinRef(coin);
    Ref<Level> claimed(level());
    level()->ClaimButton();
    Step();
    EXPECT_FALSE(coin->activeSelf()) << "no coins behind the ad";
    EXPECT_EQ(GameData::Cash(), 16) << "the pay is stored at once";
    // The ad stays open for all of this time, long enough for the next level to replace the
    // claimed one.
    Wait(1.5);
    EXPECT_EQ(GameManager::LevelNum(), 1) << "the advance does not wait for the ad";
    EXPECT_FALSE(claimed.get()) << "the claimed level is gone behind the ad";
    fake->Close();
    Step();
    ASSERT_TRUE(coinRef.get()) << "the coins outlive their level";
    EXPECT_TRUE(coinRef->activeSelf()) << "the coins fly once the ad has closed";
    Wait(2);
    EXPECT_FALSE(coinRef.get()) << "the flight cleans up after itself";
}

TEST_F(AdsManagerTest, WithTheClaimInterstitialOffNoneIsRequested) {
    FbRemoteValues::levelCompleteInterEnabled = false;
    StartWithAds({MakeDay(2)});
    FinishGraded(2);
    level()->ClaimButton();
    EXPECT_EQ(GameData::Cash(), 16);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
}

TEST_F(AdsManagerTest, DoublePayGoesThroughARewardedAdAndPaysOnlyWhenRewarded) {
    StartWithAds({MakeDay(2)});
    FinishGraded(2);
    Level* l = level();
    l->TripleClaimButton();
    ASSERT_EQ(fake->ShowingFormat(), AdFormat::Rewarded);
    EXPECT_EQ(fake->ShowingPlacement(), "Reward_x2_salary");
    // Closed without a granted reward, so nothing is paid, the level stays and the panel remains
    // open for another try.
    fake->Close();   // skipped
    Wait(1.0);
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_TRUE(l->LevelCompletePanel->activeSelf());

    Wait(AdConstants::AdDelayReward);
    l->TripleClaimButton();
    // The second press must add nothing. One doubled pay is 2 x 16 = 32, and a second payment
    // would raise it above that.
    l->TripleClaimButton();   // a second press while the ad is up
    fake->FinishAd(true);
    EXPECT_EQ(GameData::Cash(), 32);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0) << "no interstitial on this path";
    Wait(0.7);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    // The level has changed, so the old pointer is replaced. The cash is read again to show that
    // the advance did not pay a second time.
    l = level();
    EXPECT_EQ(GameData::Cash(), 32);
}

TEST_F(AdsManagerTest, TheBannerIsRequestedAtSceneStart) {
    GameData::SetCharacterType(CharacterType::Male);
    auto owned = std::make_unique<FakeAdNetwork>();
    // The plain pointer is taken before ownership moves to Services, since owned is empty
    // afterwards.
    FakeAdNetwork* net = owned.get();
    Services::InstallAds(std::move(owned));
    // The controller has to run before the game scene starts, so StartWithAds, which starts the
    // game first, does not fit here.
    Object::Create("AdController")->AddComponent<AdController>()->StartAdController();
    Wait(0.5);
    // Forgets the calls from the controller's own start, so a showView counted later comes from
    // the scene.
    net->ClearCalls();
    StartGame({MakeDay(1)});
    Wait(0.5);
    EXPECT_GE(net->Count("showView"), 1);
}

// --- the timed ad break ---

TEST_F(AdsManagerTest, ATimedAdBreakCountsDownThreeTwoOneThenShowsAnInterstitial) {
    StartWithAds({MakeDay(1)});
    RestartSceneWithAdBreak(5);
    EXPECT_EQ(ads->adBreakTimerCheck, 5.0f);

    // Measured from the restart: nothing at 4.9 s, "3" at 5.1 s, "2" at 6.1 s and "1" at 7.1 s, so
    // the countdown ends at about 8 s.
    Wait(4.9);
    EXPECT_FALSE(gm().adLoadingCanvas->enabled());
    Wait(0.2);
    EXPECT_TRUE(gm().adLoadingCanvas->enabled());
    EXPECT_FALSE(AdsManager::interactable);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "3");
    level()->TargetButton(0);
    EXPECT_EQ(level()->hits(), 0) << "touches are ignored during the countdown";
    Wait(1.0);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "2");
    Wait(1.0);
    EXPECT_EQ(TextOf(gm().adLoadingCounter), "1");
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
    // From here time moves one frame at a time, to stop on the very frame of the show. The limit,
    // half a second past the expected end, keeps the loop from running forever.
    double countdownEnd = Time::time + 1.0;
    while (Shows(AdFormat::Interstitial) == 0 && Time::time < countdownEnd + 0.5) Step();
    EXPECT_TRUE(AdsManager::interactable);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(fake->ShowingPlacement(), "Timer_delay");
    fake->Close();
    // Close takes no game time, so this is still the moment of the request. The loop gives up
    // after 20 s, and the tolerance of 1.5 frames at 60 per second is 0.025 s.
    double shownAt = Time::time;
    while (!gm().adLoadingCanvas->enabled() && Time::time < shownAt + 20) Step();
    // The next break starts 5 s after the request's 2.5 s callback.
    EXPECT_NEAR(Time::time - shownAt, 2.5 + 5.0, 1.5 / 60);
}

TEST_F(AdsManagerTest, WithNoInterstitialReadyTheBreakLoadsOneAndChecksAgainLater) {
    StartWithAds({MakeDay(1)});
    AdConstants::showInterstitialAd = false;
    RestartSceneWithAdBreak(5);
    Wait(5.1);
    EXPECT_FALSE(gm().adLoadingCanvas->enabled()) << "no countdown without an ad";
    EXPECT_EQ(ads->adBreakTimerCheck, 5.0f) << "the timer starts again";
    AdConstants::showInterstitialAd = true;
    // The checks fall at about 5 s and 10 s, and this wait ends at 10.1 s, just after the second.
    Wait(5.0);
    EXPECT_TRUE(gm().adLoadingCanvas->enabled()) << "checked again 5 s later";
}

TEST_F(AdsManagerTest, AnAdGoneDuringTheCountdownRestartsTheTimer) {
    StartWithAds({MakeDay(1)});
    RestartSceneWithAdBreak(5);
    Wait(5.1);
    ASSERT_TRUE(gm().adLoadingCanvas->enabled());
    AdConstants::showInterstitialAd = false;   // gone before the countdown ends
    // The countdown began at about 5 s and ends at about 8 s, so 8.1 s is just past the point
    // where the ad turns out to be missing.
    Wait(3.0);
    EXPECT_FALSE(gm().adLoadingCanvas->enabled());
    EXPECT_TRUE(AdsManager::interactable);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
    EXPECT_TRUE(Log::Contains("the ad break timer starts again"));
    AdConstants::showInterstitialAd = true;
    // The timer restarted at about 8 s and runs out at about 13 s; this wait ends at 13.1 s.
    Wait(5.0);
    EXPECT_TRUE(gm().adLoadingCanvas->enabled()) << "the chain goes on";
}

TEST_F(AdsManagerTest, WithAdsTurnedOffTheTimedBreakIsNotStarted) {
    StartWithAds({MakeDay(1)});
    // Set before the scene restarts, because that is where the break would be started.
    ads->dispableAds = true;
    RestartSceneWithAdBreak(5);
    // More than two full periods of 5 s, so a break that was only delayed would be seen.
    Wait(12);
    EXPECT_FALSE(gm().adLoadingCanvas->enabled());
    EXPECT_TRUE(AdsManager::interactable);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "adlayer/AdController.h"
#include "adlayer/AdLayerStartup.h"
#include "adlayer/InappReviewManager.h"
#include "adlayer/TestingAds.h"
#include "adlayer/ui/AdOverlay.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Services.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "services/alert/InGameNativeAlert.h"
#include "services/review/InGameStoreReview.h"

namespace {

// The local services as the app runs them, answering fast.
class AdOverlayTest : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        Prefs::OpenInMemory();
        ServiceSettings s;
        s.ads.initLatencySeconds = 0;
        s.ads.loadLatencySeconds = 0;
        s.ads.fillRate = 1;
        s.ads.adLengthSeconds = 3;
        s.ads.bannerRefreshSeconds = 0;
        s.analytics.initLatencySeconds = 0;
        Services::InstallLocalDefaults(s, "", 1);
        ResetAdLayerRunState();
        Log::SetEcho(false);
        Log::ClearLines();
        StartAdLayer();
        double end = Time::unscaledTime + 5;
        while (!(AdController::instance && AdController::instance->isSdkInitialized) && Time::unscaledTime < end)
            engine.Step(1.0f / 60);
        engine.RunFor(2.1);
        ASSERT_TRUE(AdController::instance->IsInterstitialAdAvailable());
    }

    static AdController& Ads() { return *AdController::instance; }
    static Object* Find(const char* path) { return SceneManager::FindObject(path); }
    static bool Active(const char* path) {
        Object* o = Find(path);
        return o && o->activeInHierarchy();
    }
    static Button* ButtonAt(const char* path) {
        Object* o = Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    static std::string TextAt(const char* path) {
        Object* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    }
};

TEST_F(AdOverlayTest, AFullScreenAdCoversTheGameWithACountdownAndACloseControl) {
    EXPECT_FALSE(AdOverlay::IsShowing());
    Ads().ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(1);
    ASSERT_TRUE(Active("AdOverlay.Fullscreen"));
    EXPECT_TRUE(AdOverlay::IsShowing());
    EXPECT_EQ(EventSystem::activeModal(), Find("AdOverlay.Fullscreen")->GetComponent<Canvas>());
    engine.Run(1);   // the hit test of the next frame's input sees it
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a tap anywhere lands on the overlay";
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Countdown"), "Close in 3");
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Title"), "Advertisement - lvl_complt");
    Button* close = ButtonAt("AdOverlay.Fullscreen/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->interactable);

    engine.RunFor(3.1);
    EXPECT_TRUE(close->interactable);
    close->Click();
    engine.Run(2);
    EXPECT_FALSE(Active("AdOverlay.Fullscreen"));
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_TRUE(Log::Contains("-------- Interstitial dismissed --------"));
}

TEST_F(AdOverlayTest, ARewardedAdWatchedToTheEndPaysAtTheClose) {
    int gave = 0;
    AdController::gaveRewardMethod.Add([&] { ++gave; });
    Ads().ShowAd(AdController::AdType::REWARDED, "Reward_x2_salary");
    engine.Run(1);
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Countdown"), "Reward in 3");
    EXPECT_TRUE(ButtonAt("AdOverlay.Fullscreen/Close")->interactable) << "a rewarded ad may be left early";
    engine.RunFor(3.1);
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Countdown"), "Reward earned");
    EXPECT_EQ(gave, 0);
    ButtonAt("AdOverlay.Fullscreen/Close")->Click();
    engine.Run(2);
    EXPECT_EQ(gave, 1);
}

TEST_F(AdOverlayTest, TheBannerIsDrawnAtItsAnchorAndTakesItsTaps) {
    Ads().ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
    engine.Run(1);
    ASSERT_TRUE(Active("AdOverlay.Views/Banner"));
    EXPECT_FALSE(Active("AdOverlay.Views/Mrec"));
    EXPECT_FALSE(AdOverlay::IsShowing()) << "a banner does not stop the game";
    auto* rt = Find("AdOverlay.Views/Banner")->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, glm::vec2(0.5f, 0));
    float scale = Canvas::FitScale(Canvas::kReferenceResolution, {540, 960});
    EXPECT_NEAR(rt->sizeDelta.x, 320 / scale, 0.01);
    Ads().HideBannerAd(AdController::BannerAdTypes::BANNER);
    engine.Run(1);
    EXPECT_FALSE(Active("AdOverlay.Views/Banner"));
}

TEST_F(AdOverlayTest, TheNoAdAlertIsDrawnAndItsButtonAnswersIt) {
    Ads().ShowAd(AdController::AdType::REWARDED, "Reward_spray");
    engine.Run(2);
    Ads().ShowAd(AdController::AdType::REWARDED, "Reward_spray");   // gone: shown already
    engine.Run(1);
    if (!Active("AdOverlay.Alert")) {
        // The first one is still on screen: close it and ask again inside the gap.
        Services::SimulatedAds()->CloseOverlay();
        engine.Run(2);
        Ads().ShowAd(AdController::AdType::REWARDED, "Reward_spray");
        engine.Run(1);
    }
    ASSERT_TRUE(Active("AdOverlay.Alert"));
    EXPECT_EQ(TextAt("AdOverlay.Alert/Panel/Title"), "Try Later");
    EXPECT_EQ(TextAt("AdOverlay.Alert/Panel/Button/Label"), "OK");
    EXPECT_TRUE(AdOverlay::IsShowing());
    ButtonAt("AdOverlay.Alert/Panel/Button")->Click();
    engine.Run(2);
    EXPECT_FALSE(Active("AdOverlay.Alert"));
}

TEST_F(AdOverlayTest, TheReviewSheetTakesAStarRating) {
    Ads().iapInstance->showRateMenu();
    engine.RunFor(0.3);
    ASSERT_TRUE(Active("AdOverlay.Review"));
    EXPECT_EQ(TextAt("AdOverlay.Review/Panel/Title"), "Enjoying Class Act?");
    ButtonAt("AdOverlay.Review/Panel/Star4")->Click();
    engine.Run(2);
    EXPECT_FALSE(Active("AdOverlay.Review"));
    EXPECT_EQ(Services::InGameReview()->LastRating(), 4);
}

TEST_F(AdOverlayTest, F2OpensTheTestPanelWhoseButtonsDriveTheController) {
    Input::InjectKey(Key::F2, true);
    engine.Run(1);
    Input::InjectKey(Key::F2, false);
    engine.Run(1);
    ASSERT_TRUE(TestingAds::IsOpen());
    EXPECT_TRUE(AdOverlay::IsShowing());

    ButtonAt("TestingAds/Buttons/ShowDebugger")->Click();
    engine.Run(1);
    ASSERT_TRUE(Active("AdOverlay.Debugger"));
    EXPECT_NE(TextAt("AdOverlay.Debugger/Rows").find("...00a1"), std::string::npos) << "units show masked";
    EXPECT_EQ(TextAt("AdOverlay.Debugger/Rows").find("c1a55ac7000000a1"), std::string::npos);
    ButtonAt("AdOverlay.Debugger/Close")->Click();
    engine.Run(1);
    EXPECT_FALSE(Active("AdOverlay.Debugger"));

    ButtonAt("TestingAds/Buttons/CheckAndShowRewardedAd")->Click();
    EXPECT_NE(TextAt("TestingAds/DebugText").find("========== Rewarded Ad Available =========="), std::string::npos);
    ButtonAt("TestingAds/Buttons/ShowInterstitilAd")->Click();
    engine.Run(1);
    EXPECT_TRUE(Active("AdOverlay.Fullscreen")) << "the ad shows above the panel";
    EXPECT_EQ(EventSystem::activeModal(), Find("AdOverlay.Fullscreen")->GetComponent<Canvas>());

    Services::SimulatedAds()->CloseOverlay();
    engine.RunFor(3.2);
    Services::SimulatedAds()->CloseOverlay();
    engine.Run(2);
    ButtonAt("TestingAds/Close")->Click();
    engine.Run(1);
    EXPECT_FALSE(TestingAds::IsOpen());
    EXPECT_FALSE(AdOverlay::IsShowing());
    TestingAds::OpenTestPanel();
    EXPECT_TRUE(TestingAds::IsOpen());
}

TEST_F(AdOverlayTest, TheStateDumpListsTheAnalyticsEventsSent) {
    Ads().ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    nlohmann::json dump = StateDump::Build();
    ASSERT_TRUE(dump.contains("analytics"));
    bool impression = false;
    for (auto& e : dump["analytics"]) impression |= e.value("event", "") == "ad_impression" && e.value("source", "") == "analytics";
    EXPECT_TRUE(impression) << dump["analytics"].dump();
    EXPECT_TRUE(dump["adLayer"]["controller"]["isSdkInitialized"].get<bool>());
    EXPECT_TRUE(dump["adLayer"]["overlayShowing"].get<bool>());
}

}  // namespace

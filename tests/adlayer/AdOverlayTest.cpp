/*
 * Drives the ad layer's on-screen surfaces end to end, with local simulated services and a real
 * engine stepped frame by frame. The fixture starts the layer and waits until an interstitial is
 * loaded; each test then asks the controller or the test panel for something, runs a few frames,
 * and reads the result back from scene objects found by path. Showing or closing something takes
 * effect over later frames, so most checks follow an engine run. Some tests click buttons
 * directly, while others inject pointer input so that draw order and hit testing are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/ui/ScreenLocator.h"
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

    // Every test begins with the layer started and an interstitial ready. The settings and the
    // reset must come before StartAdLayer, which starts against whatever services and static state
    // are in place at that moment.
    void SetUp() override {
        Prefs::OpenInMemory();
        ServiceSettings s;
        // Zero latency and a fill rate of 1 make loads quick and certain. The 3-second ad length
        // is what the countdown texts and the 3.1-second waits below are built on, so change them
        // together.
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
        // The instance may not exist yet during the first frames, hence the check before reading
        // its flag. The 5-second limit on unscaled time ends the loop if initialization never
        // finishes.
        while (!(AdController::instance && AdController::instance->isSdkInitialized) && Time::unscaledTime < end)
            engine.Step(1.0f / 60);
        engine.RunFor(2.1);
        ASSERT_TRUE(AdController::instance->IsInterstitialAdAvailable());
    }

    // Dereferences without a check, so it is meant for use after SetUp has waited for the
    // controller.
    static AdController& Ads() { return *AdController::instance; }
    static Object* Find(const char* path) { return SceneManager::FindObject(path); }
    // Tests the whole parent chain: an object that is enabled under a disabled parent counts as
    // not active, and so does a missing one.
    static bool Active(const char* path) {
        Object* o = Find(path);
        return o && o->activeInHierarchy();
    }
    static Button* ButtonAt(const char* path) {
        Object* o = Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // A missing object or Text component gives empty text, so a comparison fails with a readable
    // mismatch instead of crashing.
    static std::string TextAt(const char* path) {
        Object* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    }
    // A finger tap at the element's centre on screen, through the real input path.
    void Tap(const std::string& path) {
        // Press and release get a frame each, so the engine sees two separate states. Unlike
        // Button::Click, this reaches the element only if nothing above it takes the pointer.
        Object* o = SceneManager::FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        auto at = LocateOnScreen(o);
        ASSERT_TRUE(at) << path << " is not on screen";
        Input::InjectPointer(PointerAction::Move, *at);
        Input::InjectPointer(PointerAction::Down, *at);
        engine.Run(1);
        Input::InjectPointer(PointerAction::Up, *at);
        engine.Run(1);
    }
    // Whether the element at `upper` is drawn in a layer above the one of `lower`.
    static bool DrawnAbove(const std::string& upper, const std::string& lower) {
        // Compares positions in the sorted layer list, where a later index is drawn higher. A
        // missing object, canvas or layer gives -1 and makes the answer false, as do two elements
        // sharing one layer: with indices 2 and 2, l < u fails.
        auto layers = Canvas::SortedLayers();
        auto at = [&](const std::string& path) -> long {
            Object* o = SceneManager::FindObject(path);
            auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
            Canvas* c = rt && rt->canvas() ? rt->canvas()->layer() : nullptr;
            auto it = std::find(layers.begin(), layers.end(), c);
            return it == layers.end() ? -1 : it - layers.begin();
        };
        long u = at(upper), l = at(lower);
        return u >= 0 && l >= 0 && l < u;
    }
};

TEST_F(AdOverlayTest, AFullScreenAdCoversTheGameWithACountdownAndACloseControl) {
    EXPECT_FALSE(AdOverlay::IsShowing());
    Ads().ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(1);
    ASSERT_TRUE(Active("AdOverlay.Fullscreen"));
    EXPECT_TRUE(AdOverlay::IsShowing());
    // The ad has to be the active modal, not merely visible, to keep input from what lies beneath.
    EXPECT_EQ(EventSystem::activeModal(), Find("AdOverlay.Fullscreen")->GetComponent<Canvas>());
    engine.Run(1);   // the hit test of the next frame's input sees it
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a tap anywhere lands on the overlay";
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Countdown"), "Close in 3");
    EXPECT_EQ(TextAt("AdOverlay.Fullscreen/Title"), "Advertisement - lvl_complt");
    Button* close = ButtonAt("AdOverlay.Fullscreen/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->interactable);

    // 3.1 seconds is just past the 3-second ad, so the countdown has ended and the close control
    // is enabled.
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
    // Earning and paying are separate steps: the countdown has finished here, yet the callback
    // must not run until the ad is closed.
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
    // The banner is 320 wide on screen, but sizeDelta is in canvas units, so the expected width is
    // divided by the fit scale. A scale of 0.5, for example, would give 640 units.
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
    // Two courses are accepted: the second request may already have raised the alert, or the first
    // ad may still be covering the screen. Both have to end with the alert active.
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
    // The rating is read from the review service, which shows that the tapped star's number got
    // past the sheet.
    EXPECT_EQ(Services::InGameReview()->LastRating(), 4);
}

TEST_F(AdOverlayTest, F2OpensTheTestPanelWhoseButtonsDriveTheController) {
    // Key down and key up each get their own frame, so the press is seen as a complete stroke.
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
    // This would also hold for an empty list, so it counts only together with the check above,
    // which proves the rows are there with the shortened unit.
    EXPECT_EQ(TextAt("AdOverlay.Debugger/Rows").find("c1a55ac7000000a1"), std::string::npos);
    ButtonAt("AdOverlay.Debugger/Close")->Click();
    engine.Run(1);
    EXPECT_FALSE(Active("AdOverlay.Debugger"));

    ButtonAt("TestingAds/Buttons/CheckAndShowRewardedAd")->Click();
    // Read without running a frame: the click handler writes the debug text before Click returns.
    EXPECT_NE(TextAt("TestingAds/DebugText").find("========== Rewarded Ad Available =========="), std::string::npos);
    ButtonAt("TestingAds/Buttons/ShowInterstitilAd")->Click();
    engine.Run(1);
    EXPECT_TRUE(Active("AdOverlay.Fullscreen")) << "the ad shows above the panel";
    EXPECT_EQ(EventSystem::activeModal(), Find("AdOverlay.Fullscreen")->GetComponent<Canvas>());

    Services::SimulatedAds()->CloseOverlay();
    engine.RunFor(3.2);
    // Repeated 3.2 seconds later, past the ad's 3 seconds, so the ad is gone before the panel's
    // own Close is clicked, whether or not the first call ended it.
    Services::SimulatedAds()->CloseOverlay();
    engine.Run(2);
    ButtonAt("TestingAds/Close")->Click();
    engine.Run(1);
    EXPECT_FALSE(TestingAds::IsOpen());
    // The open panel counts as showing too, so this needs both the ad and the panel to be closed.
    EXPECT_FALSE(AdOverlay::IsShowing());
    TestingAds::OpenTestPanel();
    EXPECT_TRUE(TestingAds::IsOpen());
}

// What the test panel opens is drawn above it and takes the taps; once that is closed the
// panel's own buttons answer again.
struct PanelOpensCase {
    // Becomes the last part of the generated test name, so it must be unique and contain only
    // letters, digits or underscores.
    const char* name;
    const char* button;   // on the panel
    const char* layer;    // what it opens
    const char* close;    // the control that closes that; none for a view that leaves the panel usable
    // Seconds to wait before tapping the close control: 3.1 for the interstitial, which locks it
    // for the ad's length, and 0 where it answers at once.
    double closableAfter;
};

class TestPanelOpensTest : public AdOverlayTest, public ::testing::WithParamInterface<PanelOpensCase> {};

TEST_P(TestPanelOpensTest, WhatThePanelOpensIsDrawnAboveItAndClosesByTaps) {
    const PanelOpensCase& c = GetParam();
    TestingAds::OpenTestPanel();
    engine.Run(1);
    Tap(std::string("TestingAds/Buttons/") + c.button);
    engine.Run(1);
    ASSERT_TRUE(Active(c.layer)) << c.name;
    EXPECT_TRUE(DrawnAbove(c.layer, "TestingAds")) << c.name << " is hidden behind the panel";
    // The banner case has no close control and skips this, so the panel's Close below is tapped
    // with the banner still up.
    if (c.close) {
        engine.RunFor(c.closableAfter);
        Tap(c.close);
        engine.Run(1);
        EXPECT_FALSE(Active(c.layer)) << c.name << ": its close control did not answer";
    }
    ASSERT_TRUE(TestingAds::IsOpen());
    // A tap rather than a click, so it fails if anything left over from the opened layer still
    // covers the panel.
    Tap("TestingAds/Close");
    EXPECT_FALSE(TestingAds::IsOpen()) << "the panel's own Close did not answer";
}

INSTANTIATE_TEST_SUITE_P(
    Opened, TestPanelOpensTest,
    ::testing::Values(
        PanelOpensCase{"interstitial", "ShowInterstitilAd", "AdOverlay.Fullscreen", "AdOverlay.Fullscreen/Close", 3.1},
        PanelOpensCase{"rewarded", "ShowRewardedAd", "AdOverlay.Fullscreen", "AdOverlay.Fullscreen/Close", 0},
        PanelOpensCase{"debugger", "ShowDebugger", "AdOverlay.Debugger", "AdOverlay.Debugger/Close", 0},
        PanelOpensCase{"rateDialog", "ShowRateUs", "PotraitNativeAndroidRateDialogMenu",
                       "PotraitNativeAndroidRateDialogMenu/Panel/Later", 0},
        PanelOpensCase{"banner", "ShowBanner", "AdOverlay.Views/Banner", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The reverse order of the cases above: the ad is up first and the panel opens later, so being
// opened last must not put the panel on top.
TEST_F(AdOverlayTest, ThePanelOpenedDuringAnAdStaysBeneathItAndLeavesItTheTaps) {
    Ads().ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(1);
    ASSERT_TRUE(Active("AdOverlay.Fullscreen"));
    Input::InjectKey(Key::F2, true);
    engine.Run(1);
    Input::InjectKey(Key::F2, false);
    engine.Run(1);
    ASSERT_TRUE(TestingAds::IsOpen());
    EXPECT_TRUE(DrawnAbove("AdOverlay.Fullscreen", "TestingAds"));
    EXPECT_EQ(EventSystem::activeModal(), Find("AdOverlay.Fullscreen")->GetComponent<Canvas>());
    engine.RunFor(3.1);
    Tap("AdOverlay.Fullscreen/Close");
    engine.Run(1);
    EXPECT_FALSE(Active("AdOverlay.Fullscreen"));
    EXPECT_TRUE(TestingAds::IsOpen()) << "the tap was the ad's, not the panel's";
    Tap("TestingAds/Close");
    EXPECT_FALSE(TestingAds::IsOpen());
}

TEST_F(AdOverlayTest, TheStateDumpListsTheAnalyticsEventsSent) {
    Ads().ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    nlohmann::json dump = StateDump::Build();
    ASSERT_TRUE(dump.contains("analytics"));
    bool impression = false;
    // The defaults let entries lacking either key pass by without an exception, and one entry
    // matching both the event and the source is enough.
    for (auto& e : dump["analytics"]) impression |= e.value("event", "") == "ad_impression" && e.value("source", "") == "analytics";
    EXPECT_TRUE(impression) << dump["analytics"].dump();
    EXPECT_TRUE(dump["adLayer"]["controller"]["isSdkInitialized"].get<bool>());
    // Only two frames of the 3-second ad have run when the dump is built, so the overlay is still
    // up.
    EXPECT_TRUE(dump["adLayer"]["overlayShowing"].get<bool>());
}

}  // namespace

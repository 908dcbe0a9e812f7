#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Text;

// The developer test panel: one button per ad operation, and the latest log line on screen.
// Opened with F2 in the app or with --test-panel (OpenTestPanel); every handler checks that
// an ad controller exists first.
class TestingAds : public Component {
public:
    Ref<Text> debugText;
    glm::vec2 textSize{1040, 420};

    // Above the game's screens but below every screen of the ad layer, so what the panel
    // opens (ads, views, the debugger, the review sheet, alerts, the five-star dialog) is
    // drawn over it, as it takes the input.
    static constexpr int kSortingOrder = 4900;

    // Builds the panel (a surviving object) or shows it again; returns its component.
    static TestingAds* OpenTestPanel();
    static void CloseTestPanel();
    static void ToggleTestPanel();
    static bool IsOpen();

    void ShowAppOpen();
    void ShowDebugger();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    void ShowNativeBanner();
    void HideNativeBanner();
    void DestroyNativeBanner();
    void ShowIdleNativeBanner() {}
    void HideIdleNativeBanner() {}
    void RequestStaticAd();
    void ShowStaticAd();
    void RequestInterstitilAd();
    void ShowInterstitilAd();
    void RequestRewardedAd();
    void ShowRewardedAd();
    void RequestRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowRateUs();
    void CheckAndShowRewardedAd();
    void TestEvent();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TestingAds"; }

private:
    static void Build(Object& root);
    int sink_ = 0;
    static inline Ref<TestingAds> panel_;
};

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// The game's only door to advertisements. It wraps the ad controller with the game's
// rules: nothing without a controller, an interstitial only when one is ready, the
// caller called back 2.5 s after an interstitial request, a rewarded ad's reward handed
// to a one-shot action, a switch that turns every ad off (granting rewards at once), and
// the timed ad break behind the 3-2-1 countdown. One facade survives scene loads.
class AdsManager : public Component {
public:
    static inline Ref<AdsManager> instance;
    // Tasks ignore touches while this is false (the countdown before a timed ad is up).
    static inline bool interactable = true;

    bool dispableAds = false;          // no ads: rewards at once, interstitial callbacks still after the delay
    float adBreakTimerCheck = 0;       // seconds to the next timed ad break, counted by whole seconds

    static constexpr float kAdClosedDelay = 2.5f;

    // An interstitial when one is ready; OnAdClosed (optional) runs 2.5 s of game time later.
    static void ShowInterstitialAd(const std::string& placeholder, std::function<void()> OnAdClosed);
    // A rewarded ad when one is available; onRewardComplete runs once if the reward is granted.
    // A request whose ad closes without a reward, or cannot be shown, is dropped, and so is an
    // earlier request still waiting when a new one is made: a later reward never runs it.
    static void ShowRewardedAd(const std::string& placeholder, std::function<void()> onRewardComplete);
    static void ShowBannerAd(const std::string& placement);
    static bool IsInterstitialReady();
    // Whether a rewarded request made now would show an ad (buttons show a spinner until then).
    static bool IsRewardedReady();
    static void LoadInterstitial();

    // The timed ad break: one link of the chain; the driver starts the first.
    Routine AdBreak();
    Routine AdClosedCallbackWithDelay(std::function<void()> callBack);

    // Whether a rewarded request is waiting for its ad to end.
    static bool HasPendingReward();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AdsManager"; }

private:
    struct PendingReward;
    static std::shared_ptr<PendingReward>& PendingSlot();
    static void DropPendingReward();
    void RestartAdBreak();
    void AfterCountdown();
};

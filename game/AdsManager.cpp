/*
 * Puts the game's rules between callers and the ad controller, which is looked up afresh on each
 * request and may be absent. A rewarded request waits in one slot shared by the whole program, and
 * the first outcome the controller reports empties it. The timed break is a chain: AdBreak counts
 * down, AfterCountdown asks for the interstitial, and RestartAdBreak sets the counter and starts
 * the next link. The counter has to hold a positive whole number when a link starts, because
 * AdBreak subtracts one and then tests for exactly zero.
 */
#include "game/AdsManager.h"

#include <memory>

#include "adlayer/AdController.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "flags/FbRemoteValues.h"
#include "game/GameManager.h"

// The one rewarded request waiting for its ad to end, with its subscriptions to the
// controller's three outcomes. A reward runs the action; a close without reward or a
// failed show drops it.
struct AdsManager::PendingReward {
    std::function<void()> action;
    Event<>::Id gave = 0, cancelled = 0, noAd = 0;
};

std::shared_ptr<AdsManager::PendingReward>& AdsManager::PendingSlot() {
    static std::shared_ptr<PendingReward> slot;
    return slot;
}

void AdsManager::Awake() {
    // The first facade to wake stays registered; a later one destroys its own object and leaves
    // the registration untouched.
    AdsManager* registered = instance.get();
    if (registered && registered != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = Ref<AdsManager>(this);
    Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    // The check keeps a duplicate's destruction from dropping a request that belongs to the
    // registered facade.
    if (instance.get() == this) DropPendingReward();
}

bool AdsManager::IsInterstitialReady() {
    AdController* ac = AdController::instance.get();
    return ac && ac->IsInterstitialAdAvailable();
}

void AdsManager::LoadInterstitial() {
    if (AdController* ac = AdController::instance.get()) ac->LoadAd(AdController::AdType::INTERSTITIAL);
}

void AdsManager::ShowInterstitialAd(const std::string& placeholder, std::function<void()> OnAdClosed) {
    AdsManager* self = instance.get();
    AdController* ac = AdController::instance.get();
    if (!self || !ac || !IsInterstitialReady()) return;
    // The delay counts from the request, not from the moment the ad closes. It is started before
    // the switch is tested, so the callback still comes with ads off. With no interstitial ready
    // the method has already returned, and the callback is never run.
    if (OnAdClosed) self->StartRoutine(self->AdClosedCallbackWithDelay(std::move(OnAdClosed)));
    if (!self->dispableAds) ac->ShowAd(AdController::AdType::INTERSTITIAL, placeholder);
}

void AdsManager::ShowBannerAd(const std::string& placement) {
    AdsManager* self = instance.get();
    AdController* ac = AdController::instance.get();
    if (self && ac && !self->dispableAds) ac->ShowBannerAd(AdController::BannerAdTypes::BANNER, placement);
}

bool AdsManager::HasPendingReward() { return PendingSlot() != nullptr; }

void AdsManager::DropPendingReward() {
    // This copy keeps the record alive to the end of the function, after the slot has been reset.
    auto pending = PendingSlot();
    if (!pending) return;
    AdController::gaveRewardMethod.Remove(pending->gave);
    AdController::cancelRewardedAdMethod.Remove(pending->cancelled);
    AdController::noRewardedVideoMethod.Remove(pending->noAd);
    PendingSlot().reset();
}

bool AdsManager::IsRewardedReady() {
    AdController* ac = AdController::instance.get();
    return instance && ac && ac->IsRewardedAdAvailable();
}

void AdsManager::ShowRewardedAd(const std::string& placeholder, std::function<void()> onRewardComplete) {
    AdsManager* self = instance.get();
    AdController* ac = AdController::instance.get();
    if (!self || !ac || !ac->IsRewardedAdAvailable()) return;
    Log::Info("========== Rewarded Ad Available ==========");
    if (self->dispableAds) {
        if (onRewardComplete) onRewardComplete();
        return;
    }

    // Only the newest request may be paid: an older one still waiting is dropped now.
    if (HasPendingReward()) {
        Log::Info("AdsManager: an earlier rewarded request was still waiting; dropped");
        DropPendingReward();
    }
    auto pending = std::make_shared<PendingReward>();
    pending->action = std::move(onRewardComplete);
    // The handlers hold the request weakly, which leaves the slot as its only lasting owner;
    // strong captures would keep the record alive through its own subscriptions.
    std::weak_ptr<PendingReward> weak = pending;
    auto isCurrent = [weak] {
        auto p = weak.lock();
        return p && PendingSlot() == p;
    };
    pending->gave = AdController::gaveRewardMethod.Add([weak, isCurrent] {
        if (!isCurrent()) return;
        auto p = weak.lock();
        // The action is moved out and the slot emptied before it runs. An action that asks for
        // another rewarded ad therefore finds the slot free, and its new request is not dropped by
        // this one.
        std::function<void()> action = std::move(p->action);
        DropPendingReward();
        if (action) action();
    });
    pending->cancelled = AdController::cancelRewardedAdMethod.Add([isCurrent] {
        if (!isCurrent()) return;
        Log::Info("AdsManager: rewarded ad closed without a reward; request dropped");
        DropPendingReward();
    });
    pending->noAd = AdController::noRewardedVideoMethod.Add([isCurrent] {
        if (!isCurrent()) return;
        Log::Info("AdsManager: rewarded ad could not be shown; request dropped");
        DropPendingReward();
    });
    // The slot is filled before the ad is asked for, so an outcome reported during ShowAd itself
    // already finds this request current.
    PendingSlot() = pending;
    ac->ShowAd(AdController::AdType::REWARDED, placeholder);
}

Routine AdsManager::AdClosedCallbackWithDelay(std::function<void()> callBack) {
    co_await WaitForSeconds{kAdClosedDelay};
    if (callBack) callBack();
}

Routine AdsManager::AdBreak() {
    // The first link runs on the driver; keep only a checked handle to the facade.
    Ref<AdsManager> self(this);
    while (true) {
        co_await WaitForSeconds{1};
        // The facade is looked up again after each wait, since it may have been destroyed
        // meanwhile. A counter of 3 goes to 2, 1 and 0, ending the loop on the third pass.
        AdsManager* ads = self.get();
        if (!ads) co_return;
        ads->adBreakTimerCheck -= 1;
        if (ads->adBreakTimerCheck == 0) break;
    }
    AdsManager* ads = self.get();
    if (!ads) co_return;
    GameManager* gm = GameManager::Instance.get();
    if (IsInterstitialReady() && gm) {
        // This link ends here; the chain goes on only through the countdown's callback.
        gm->ShowAdLoading([self] {
            if (AdsManager* a = self.get()) a->AfterCountdown();
        });
        co_return;
    }
    LoadInterstitial();
    ads->RestartAdBreak();
}

void AdsManager::AfterCountdown() {
    // The ad may have gone while the countdown ran: then load one and keep the timer going
    // rather than let the chain end.
    if (!IsInterstitialReady()) {
        Log::Info("AdsManager: no interstitial after the countdown; the ad break timer starts again");
        LoadInterstitial();
        RestartAdBreak();
        return;
    }
    Ref<AdsManager> self(this);
    // RestartAdBreak is the closed callback, so the next period begins 2.5 s after this request.
    ShowInterstitialAd("Timer_delay", [self] {
        if (AdsManager* a = self.get()) a->RestartAdBreak();
    });
}

void AdsManager::RestartAdBreak() {
    adBreakTimerCheck = static_cast<float>(FbRemoteValues::interAdDelay);
    // A period switched off remotely ends the chain instead of counting below zero for ever.
    if (FbRemoteValues::interAdDelay <= 0) {
        Log::Info("AdsManager: the timed ad break is off (period " + std::to_string(FbRemoteValues::interAdDelay) + ")");
        return;
    }
    StartRoutine(AdBreak());
}

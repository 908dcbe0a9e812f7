/*
 * Subscribes one surviving component to the ad controller's static events and turns them into log
 * lines, a rate dialog or a stored number. Awake decides which instance stays and sets registered_
 * on that one alone; OnEnable and OnDisable both test the flag, so Awake has to run before them.
 * The ids returned by Add are the only handle on the subscriptions, and OnDisable gives them back
 * one by one.
 */
#include "adlayer/PluginCallbacksTest.h"

#include <cmath>
#include <limits>

#include "adlayer/AdConstants.h"
#include "adlayer/AdController.h"
#include "adlayer/ui/RateDialogMenu.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "services/Services.h"

void PluginCallbacksTest::Awake() {
    PluginCallbacksTest* existing = instance.get();
    // A duplicate returns before registered_ is set, so it never subscribes, even if it is enabled
    // before its destruction takes effect.
    if (existing && existing != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = Ref<PluginCallbacksTest>(this);
    registered_ = true;
    Object::DontDestroyOnLoad(gameObject());
}

void PluginCallbacksTest::OnEnable() {
    if (!registered_) return;
    // The handlers capture a Ref and test get() on each call, so an event raised when the
    // component is gone does nothing.
    Ref<PluginCallbacksTest> self(this);
    earned_ = AdController::gaveRewardMethod.Add([self] {
        if (auto* p = self.get()) p->EarnedReward();
    });
    noVideo_ = AdController::noRewardedVideoMethod.Add([self] {
        if (auto* p = self.get()) p->NoRewardedVideo();
    });
    cancel_ = AdController::cancelRewardedAdMethod.Add([self] {
        if (auto* p = self.get()) p->CancelRewardedAd();
    });
    review_ = AdController::reviewDialogMethod.Add([self] {
        if (auto* p = self.get()) p->promptReviewDialog();
    });
    remote_ = AdController::onFirebaseRemoteConfigSuccess.Add([self](const RemoteValues& v) {
        if (auto* p = self.get()) p->OnRemoteDataFetched(v);
    });
}

void PluginCallbacksTest::OnDisable() {
    if (!registered_) return;
    AdController::gaveRewardMethod.Remove(earned_);
    AdController::noRewardedVideoMethod.Remove(noVideo_);
    AdController::cancelRewardedAdMethod.Remove(cancel_);
    AdController::reviewDialogMethod.Remove(review_);
    AdController::onFirebaseRemoteConfigSuccess.Remove(remote_);
}

void PluginCallbacksTest::EarnedReward() { Log::Info("========== Earned Reward ================="); }

void PluginCallbacksTest::CancelRewardedAd() { Log::Info("========== Cancel Reward ================="); }

void PluginCallbacksTest::NoRewardedVideo() {
    Log::Info("=========================================================== No Rewards===========================================================");
}

void PluginCallbacksTest::promptReviewDialog() {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    Log::Info("Rate event called");
    // A square screen counts as portrait.
    bool portrait = Screen::height >= Screen::width;
    Template t = RateDialogMenu::Load(portrait ? RateDialogMenu::kPortrait : RateDialogMenu::kLandscape);
    Object* dialog = Instantiate(t);
    Object::DontDestroyOnLoad(dialog);   // a scene load behind it must not strand the frozen clock
    if (AdController* c = AdController::instance.get()) c->HideMRec();
}

void PluginCallbacksTest::OnRemoteDataFetched(const RemoteValues&) {
    Log::Info("==============> Firebase Data Fetched => User Side <==============");
    for (const auto& [key, value] : Services::RemoteConfig().AllValues()) {
        // A key matches when it occurs anywhere inside dummyRemoteKey: "cap" matches "level_cap".
        // An empty key would be found at position 0 of any string, hence the separate test.
        if (key.empty() || dummyRemoteKey.find(key) == std::string::npos) continue;
        std::optional<double> d = value.AsDouble();
        double t = d ? std::trunc(*d) : 0;
        // The range test works on the truncated number and comes before the cast, which is
        // undefined for a value that does not fit. So 3.9 is stored as 3, while 2147483648 is
        // refused and the previous value stays.
        if (!d || t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max()) {
            Log::Error("Error Occur: the remote value \"" + key + "\" is not a whole number");
            continue;
        }
        dummyDefaultRemoteValue = static_cast<std::int32_t>(t);
    }
}

/*
 * Alternates between a chain of zero-delay calls while the network is reachable and a native alert
 * while it is not. CheckConnection makes the switch: it either schedules the next call, or kills
 * the chain and shows the alert, whose answer leads back to CheckConnection. A non-zero
 * alertSubscription_ marks an alert still waiting for its answer.
 */
#include "adlayer/InternetAvailabilityTestScript.h"

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "services/Services.h"

namespace {
constexpr const char* kInternet = "Internet";
}

void InternetAvailabilityTestScript::Start() { ScheduleNextFrame(); }

void InternetAvailabilityTestScript::OnDestroy() {
    // Drops the handler so an alert that outlives this component no longer calls back.
    if (alert && alertSubscription_) alert->onComplete.Unsubscribe(alertSubscription_);
    alertSubscription_ = 0;
}

bool InternetAvailabilityTestScript::polling() const { return Tweens::IsTweening(TweenLink(const_cast<InternetAvailabilityTestScript*>(this))); }

void InternetAvailabilityTestScript::ScheduleNextFrame() {
    // One chain only: a retry while polling must not start a second one.
    Tweens::Kill(TweenLink(this), kInternet);
    // The callback looks the component up through the Ref, so a call arriving after its
    // destruction does nothing.
    Ref<InternetAvailabilityTestScript> self(this);
    // Unscaled, so a game paused behind a dialog keeps checking.
    Tweens::DelayedCall(0, [self] {
        if (auto* s = self.get()) s->Internet();
    }, true, TweenLink(this)).SetId(kInternet);
}

void InternetAvailabilityTestScript::CheckConnection() {
    if (alertSubscription_) return;   // the alert on screen answers first
    if (IsReachable(Services::Reachability().Current())) {
        ScheduleNextFrame();
        return;
    }
    Tweens::Kill(TweenLink(this), kInternet);
    Log::Info("No internet connection");
    ShowAlert();
}

void InternetAvailabilityTestScript::ShowAlert() {
    alert = Services::NativeAlert().Show("No Internet Connection", "Check Your Internet Connection And Try Again.", "OK");
    if (!alert) return;   // stopped until Retry_Btn_Clicked
    Ref<InternetAvailabilityTestScript> self(this);
    alertSubscription_ = alert->onComplete.Subscribe([self](int button) {
        if (auto* s = self.get()) s->OnAlertCompleteHandler(button);
    });
}

void InternetAvailabilityTestScript::OnAlertCompleteHandler(int) {
    if (alert && alertSubscription_) alert->onComplete.Unsubscribe(alertSubscription_);
    // Must be cleared before CheckConnection, which returns at once while a subscription is set;
    // polling would otherwise never resume.
    alertSubscription_ = 0;
    CheckConnection();
}

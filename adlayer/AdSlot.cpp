/*
 * Turns the network's reports and the delayed calls of one ad format into calls of controller
 * methods. A load runs through BeginLoad and RequestLoad, and the controller's handlers then
 * report back with Loaded or LoadFailed. The slot does not reload by itself: after a failure it
 * schedules the controller method it was given, which has to begin the next load. The in-flight
 * flag and the failure count are references into the controller, so the slot must not outlive it.
 */
#include "adlayer/AdSlot.h"

#include "adlayer/AdController.h"
#include "engine/Ref.h"
#include "engine/tween/Tweens.h"
#include "services/Services.h"

// Nothing is registered or loaded here. The unit id is kept as a function and asked for at each
// use, so it follows the current settings.
AdSlot::AdSlot(AdController& owner, AdFormat format, std::string (*unitId)(), bool& beingLoaded, int& retryAttempt)
    : owner_(owner), format_(format), unitId_(unitId), beingLoaded_(beingLoaded), retryAttempt_(retryAttempt) {}

AdSlot& AdSlot::RetriesWith(const char* name, Operation load) {
    retryName_ = name;
    retry_ = load;
    return *this;
}

AdSlot& AdSlot::WatchedBy(const char* name, Operation reset) {
    watchdogName_ = name;
    watchdog_ = reset;
    return *this;
}

AdSlot& AdSlot::KeepsFailuresOnLoad() {
    resetsFailuresOnLoad_ = false;
    return *this;
}

bool AdSlot::NetworkReady() const {
    const std::string id = UnitId();
    return !id.empty() && Services::Ads().IsAdReady(format_, id);
}

void AdSlot::Listen(const Handlers& h) {
    // A second registration would deliver each report twice.
    if (listening_) return;
    listening_ = true;
    AdCallbacks& cb = Services::Ads().Callbacks(format_);
    // The handlers hold the controller as a Ref: a report after it is gone reaches nothing.
    Ref<AdController> self(&owner_);
    // Drops the network's arguments, as the controller methods bound this way take none.
    auto call = [self](Operation op) {
        return [self, op](const std::string&, const AdInfo&) {
            if (AdController* c = self.get()) (c->*op)();
        };
    };
    // The trailing pack swallows whatever follows the error, so one wrapper fits both failure
    // callbacks even where their argument lists differ.
    auto callWithError = [self](void (AdController::*op)(const AdError&)) {
        return [self, op](const std::string&, const AdError& e, auto&&...) {
            if (AdController* c = self.get()) (c->*op)(e);
        };
    };
    // A null handler is skipped and its id stays 0.
    if (h.loaded) ids_.loaded = cb.loaded.Subscribe(call(h.loaded));
    if (h.loadFailed) ids_.loadFailed = cb.loadFailed.Subscribe(callWithError(h.loadFailed));
    if (h.displayFailed) ids_.displayFailed = cb.displayFailed.Subscribe(callWithError(h.displayFailed));
    if (h.displayed) ids_.displayed = cb.displayed.Subscribe(call(h.displayed));
    if (h.clicked) ids_.clicked = cb.clicked.Subscribe(call(h.clicked));
    if (h.hidden) ids_.hidden = cb.hidden.Subscribe(call(h.hidden));
    if (h.rewardReceived)
        ids_.reward = cb.rewardReceived.Subscribe([self, op = h.rewardReceived](const std::string&, const AdReward&,
                                                                                 const AdInfo&) {
            if (AdController* c = self.get()) (c->*op)();
        });
    if (h.revenuePaid)
        ids_.revenue = cb.revenuePaid.Subscribe([self, op = h.revenuePaid](const std::string&, const AdInfo& info) {
            if (AdController* c = self.get()) (c->*op)(info);
        });
}

void AdSlot::StopListening(AdNetwork& network) {
    if (!listening_) return;
    AdCallbacks& cb = network.Callbacks(format_);
    cb.loaded.Unsubscribe(ids_.loaded);
    cb.loadFailed.Unsubscribe(ids_.loadFailed);
    cb.displayFailed.Unsubscribe(ids_.displayFailed);
    cb.displayed.Unsubscribe(ids_.displayed);
    cb.clicked.Unsubscribe(ids_.clicked);
    cb.hidden.Unsubscribe(ids_.hidden);
    cb.rewardReceived.Unsubscribe(ids_.reward);
    cb.revenuePaid.Unsubscribe(ids_.revenue);
    // Clearing the ids and the flag lets a later Listen register afresh.
    ids_ = {};
    listening_ = false;
}

void AdSlot::BeginLoad() {
    // Load calls this before RequestLoad. In the other order, an answer arriving inside the
    // request would clear the flag first and leave it raised afterwards.
    beingLoaded_ = true;
    if (watchdog_) Schedule(watchdogName_, AdController::kLoadWatchdogSeconds, watchdog_);
}

void AdSlot::RequestLoad() {
    const std::string id = UnitId();
    if (id.empty()) return;   // the format is off: no network call
    if (format_ == AdFormat::Banner) Services::Ads().LoadView(id);
    else Services::Ads().LoadAd(format_, id);
}

void AdSlot::Loaded() {
    beingLoaded_ = false;
    // The call is found by owner and name together, so slots of the same controller need different
    // names.
    if (watchdog_) Tweens::Kill(TweenLink(&owner_), watchdogName_);
    if (resetsFailuresOnLoad_) retryAttempt_ = 0;
}

void AdSlot::LoadFailed() {
    beingLoaded_ = false;
    if (watchdog_) Tweens::Kill(TweenLink(&owner_), watchdogName_);
    // Counted before the delay is worked out: the first failure in a row asks for the delay of
    // attempt 1, the second for that of attempt 2.
    ++retryAttempt_;
    if (retry_) Schedule(retryName_, AdController::RetryDelaySeconds(retryAttempt_), retry_);
}

void AdSlot::ShowAd(const std::string& placement) { Services::Ads().ShowAd(format_, UnitId(), placement); }

void AdSlot::ShowView(const std::string& placement) {
    const std::string id = UnitId();
    if (id.empty()) return;
    // The placement goes first, so the view already carries it when it appears.
    Services::Ads().SetViewPlacement(id, placement);
    Services::Ads().ShowView(id);
}

void AdSlot::SetViewVisible(bool visible) {
    const std::string id = UnitId();
    if (id.empty()) return;
    if (visible) Services::Ads().ShowView(id);
    else Services::Ads().HideView(id);
}

void AdSlot::Schedule(const char* name, double seconds, Operation op) {
    // As in Listen, a Ref guards against a controller that is gone by the time the call runs. The
    // name set as the id at the end is what the Kill calls above look for.
    Ref<AdController> self(&owner_);
    // Unscaled: a paused game (time scale 0 behind a dialog) does not hold back ad retries.
    Tweens::DelayedCall(static_cast<float>(seconds), [self, op] {
        if (AdController* c = self.get()) (c->*op)();
    }, true, TweenLink(&owner_)).SetId(name);
}

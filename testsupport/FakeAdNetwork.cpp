/*
 * Plays the ad network from scripted data: requests are logged in calls_, and their answers are
 * queued on MainThread instead of being raised inside the call. A full-screen unit goes from a
 * filled load into ready_, from there into showing_ when shown, and leaves when the test closes
 * it. Banner and Mrec units live in views_ instead and never become ready through a load.
 * Initialization has to finish before a load can succeed.
 */
#include "testsupport/FakeAdNetwork.h"

#include "engine/MainThread.h"

namespace {
bool IsViewFormat(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::Mrec; }
}

void FakeAdNetwork::SetHasUserConsent(bool c) {
    consent = c;
    // The log entry needs a format though consent has none, so Count(op, Interstitial) includes
    // these calls as well.
    calls_.push_back({"consent", AdFormat::Interstitial, "", c ? "true" : "false"});
}

void FakeAdNetwork::SetDoNotSell(bool d) {
    doNotSell = d;
    calls_.push_back({"doNotSell", AdFormat::Interstitial, "", d ? "true" : "false"});
}

void FakeAdNetwork::Initialize() {
    calls_.push_back({"initialize", AdFormat::Interstitial, "", ""});
    // Repeated calls are logged but start nothing, so the event is raised once. A call ignored
    // because answerInitialize was false leaves both flags unset, and a later call can still
    // start.
    if (initializing_ || initialized_ || !answerInitialize) return;
    initializing_ = true;
    MainThread::PostAfter(initLatencySeconds, [this, alive = token_.Get()] {
        // The task may run after this object is gone, so the token is checked before any member is
        // touched.
        if (!alive.Alive()) return;
        // Both flags change before the event, so a handler that loads an ad at once passes the
        // check in StartLoad.
        initializing_ = false;
        initialized_ = true;
        onSdkInitialized.Raise(AdSdkConfiguration{"", true});
    });
}

// Takes the oldest queued outcome and uses it up. With one Fail queued and a filling default, the
// first load fails and later ones fill.
FakeAdNetwork::LoadOutcome FakeAdNetwork::NextOutcome(AdFormat format) {
    auto& q = queued_[Index(format)];
    if (q.empty()) return defaults_[Index(format)];
    LoadOutcome o = q.front();
    q.pop_front();
    return o;
}

AdInfo FakeAdNetwork::Info(AdFormat format, const std::string& id, const std::string& placement) const {
    AdInfo info;
    info.adUnitIdentifier = id;
    info.adFormat = std::string(AdFormatName(format));
    info.networkName = networkName;
    info.networkPlacement = "fake";
    info.placement = placement;
    info.creativeIdentifier = "fake-creative";
    info.revenue = revenue;
    info.revenuePrecision = "exact";
    return info;
}

// Lets calls that carry only an id be logged under the view's real format; the fallback covers ids
// without a view.
AdFormat FakeAdNetwork::FormatOf(const std::string& id, AdFormat fallback) const {
    auto it = views_.find(id);
    return it == views_.end() ? fallback : it->second.format;
}

void FakeAdNetwork::StartLoad(AdFormat format, const std::string& id) {
    // A load that comes too early fails without using up a queued outcome.
    if (!initialized_) {
        MainThread::Post([this, alive = token_.Get(), format, id] {
            if (alive.Alive()) Callbacks(format).loadFailed.Raise(id, AdError{AdErrorCode::SdkNotInitialized, "not initialised"});
        });
        return;
    }
    // The outcome is fixed at the request, not at the answer. If the first load takes 2 s and the
    // second 1 s, the second answers first, yet each keeps its own result. A load that is never
    // answered still uses up its queue entry.
    LoadOutcome o = NextOutcome(format);
    if (!o.answers) return;
    MainThread::PostAfter(o.latencySeconds, [this, alive = token_.Get(), format, id, o] {
        if (!alive.Alive()) return;
        if (!o.fill) {
            Callbacks(format).loadFailed.Raise(id, AdError{o.error, "scripted failure"});
            return;
        }
        if (IsViewFormat(format)) {
            auto it = views_.find(id);
            if (it != views_.end()) it->second.loaded = true;
        } else {
            // Recorded before the loaded event, so a handler can show the ad straight away.
            ready_[id] = format;
        }
        Callbacks(format).loaded.Raise(id, Info(format, id, ""));
    });
}

void FakeAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    calls_.push_back({"load", format, adUnitId, ""});
    StartLoad(format, adUnitId);
}

bool FakeAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    auto it = ready_.find(adUnitId);
    return it != ready_.end() && it->second == format;
}

void FakeAdNetwork::MakeReady(AdFormat format, const std::string& adUnitId) { ready_[adUnitId] = format; }

// The checks run in order: a unit that isn't ready reports that even while another ad is up. A
// ready unit refused because of the ad on screen stays ready for a later try.
void FakeAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    calls_.push_back({"show", format, adUnitId, placement});
    AdInfo info = Info(format, adUnitId, placement);
    auto fail = [&](AdErrorCode code) {
        MainThread::Post([this, alive = token_.Get(), format, adUnitId, info, code] {
            if (alive.Alive()) Callbacks(format).displayFailed.Raise(adUnitId, AdError{code, "scripted"}, info);
        });
    };
    if (!IsAdReady(format, adUnitId)) return fail(AdErrorCode::FullscreenAdNotReady);
    if (showing_) return fail(AdErrorCode::FullscreenAdAlreadyShowing);
    // The unit is spent before the scripted failure is looked at, so a failed display also needs a
    // new load.
    ready_.erase(adUnitId);
    if (auto& code = displayFailure_[Index(format)]) {
        // Copied first because code refers to the stored optional, which the reset empties so that
        // only one display fails.
        AdErrorCode c = *code;
        code.reset();
        return fail(c);
    }
    // The ad counts as showing at once, while displayed comes later from the queue. Closing before
    // the queue runs therefore raises hidden first. The info and the revenue switch are also fixed
    // here, so later changes to them don't affect this ad.
    showing_ = Showing{format, adUnitId, placement};
    MainThread::Post([this, alive = token_.Get(), format, adUnitId, info, pay = revenueOnShow] {
        if (!alive.Alive()) return;
        Callbacks(format).displayed.Raise(adUnitId, info);
        if (pay) Callbacks(format).revenuePaid.Raise(adUnitId, info);
    });
}

std::optional<AdFormat> FakeAdNetwork::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->format;
}

std::string FakeAdNetwork::ShowingPlacement() const { return showing_ ? showing_->placement : std::string(); }

void FakeAdNetwork::GrantReward() {
    if (showing_) SendReward(showing_->unitId);
}

void FakeAdNetwork::SendReward(const std::string& adUnitId) {
    // A reward sent after Close, or for a unit not on screen, carries an empty placement.
    std::string placement = showing_ && showing_->unitId == adUnitId ? showing_->placement : "";
    Callbacks(AdFormat::Rewarded).rewardReceived.Raise(adUnitId, AdReward{"reward", 1}, Info(AdFormat::Rewarded, adUnitId, placement));
}

void FakeAdNetwork::Close() {
    if (!showing_) return;
    // The copy keeps the data for the event while showing_ is already empty, so a hidden handler
    // can show the next ready ad without being refused.
    Showing s = *showing_;
    showing_.reset();
    Callbacks(s.format).hidden.Raise(s.unitId, Info(s.format, s.unitId, s.placement));
}

void FakeAdNetwork::FinishAd(bool watchedToEnd) {
    if (!showing_) return;
    // The reward comes before hidden. If its handler closes the ad itself, the Close below finds
    // nothing and hidden is raised once.
    if (watchedToEnd && showing_->format == AdFormat::Rewarded) GrantReward();
    Close();
}

void FakeAdNetwork::Click() {
    if (showing_) Callbacks(showing_->format).clicked.Raise(showing_->unitId, Info(showing_->format, showing_->unitId, showing_->placement));
}

void FakeAdNetwork::PayRevenue(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Callbacks(format).revenuePaid.Raise(adUnitId, Info(format, adUnitId, placement));
}

void FakeAdNetwork::ClickView(AdFormat format, const std::string& adUnitId) {
    Callbacks(format).clicked.Raise(adUnitId, Info(format, adUnitId, ""));
}

void FakeAdNetwork::CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    calls_.push_back({"createView", format, adUnitId, ""});
    // A second call for the same id updates format and position, keeps the other settings and
    // starts no new load.
    auto [it, added] = views_.try_emplace(adUnitId);
    it->second.format = format;
    it->second.position = position;
    if (added) StartLoad(format, adUnitId);
}

// The pointer leads to the live map entry, so it shows later changes, and adding other views
// doesn't invalidate it.
const FakeAdNetwork::View* FakeAdNetwork::FindView(const std::string& adUnitId) const {
    auto it = views_.find(adUnitId);
    return it == views_.end() ? nullptr : &it->second;
}

// Like the other view setters, logs the call even for an unknown id, then changes nothing and
// creates no view.
void FakeAdNetwork::SetViewWidth(const std::string& id, float w) {
    calls_.push_back({"viewWidth", FormatOf(id, AdFormat::Banner), id, std::to_string(w)});
    if (auto it = views_.find(id); it != views_.end()) it->second.widthPixels = w;
}

void FakeAdNetwork::SetViewPlacement(const std::string& id, const std::string& placement) {
    calls_.push_back({"viewPlacement", FormatOf(id, AdFormat::Banner), id, placement});
    if (auto it = views_.find(id); it != views_.end()) it->second.placement = placement;
}

void FakeAdNetwork::SetViewExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    calls_.push_back({"viewExtra", FormatOf(id, AdFormat::Banner), id, key + "=" + value});
    if (auto it = views_.find(id); it != views_.end()) it->second.extras[key] = value;
}

void FakeAdNetwork::SetViewBackgroundColor(const std::string& id, float r, float g, float b, float a) {
    calls_.push_back({"viewBackground", FormatOf(id, AdFormat::Banner), id, ""});
    if (auto it = views_.find(id); it != views_.end()) {
        it->second.background = {r, g, b, a};
        it->second.hasBackground = true;
    }
}

void FakeAdNetwork::LoadView(const std::string& id) {
    calls_.push_back({"loadView", FormatOf(id, AdFormat::Banner), id, ""});
    // An unknown id gets no load and no answer. A failed reload leaves an earlier loaded flag set.
    if (auto it = views_.find(id); it != views_.end()) StartLoad(it->second.format, id);
}

void FakeAdNetwork::ShowView(const std::string& id) {
    calls_.push_back({"showView", FormatOf(id, AdFormat::Banner), id, ""});
    // Visibility is separate from loading: a view can be visible before its load is answered.
    if (auto it = views_.find(id); it != views_.end()) it->second.visible = true;
}

void FakeAdNetwork::HideView(const std::string& id) {
    calls_.push_back({"hideView", FormatOf(id, AdFormat::Banner), id, ""});
    if (auto it = views_.find(id); it != views_.end()) it->second.visible = false;
}

void FakeAdNetwork::ShowMediationDebugger() { calls_.push_back({"debugger", AdFormat::Interstitial, "", ""}); }

// Counts logged calls, not loads started: the load begun by CreateView appears as "createView",
// never as "load".
int FakeAdNetwork::Count(std::string_view op) const {
    int n = 0;
    for (auto& c : calls_) n += c.op == op;
    return n;
}

int FakeAdNetwork::Count(std::string_view op, AdFormat format) const {
    int n = 0;
    for (auto& c : calls_) n += c.op == op && c.format == format;
    return n;
}

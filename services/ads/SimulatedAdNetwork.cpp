/*
 * Plays an ad network on the main-thread clock, so the ad layer can run with no real SDK. Units
 * live in a map by ad unit id and go from idle through loading to ready; random draws against the
 * configured rates decide whether a load or a show succeeds. Full-screen ads go through LoadAd,
 * ShowAd, a countdown and CloseOverlay, sharing one overlay slot, while banner and MREC load on
 * creation and can refresh on a timer. Answers are posted or timed tasks that check a life token
 * before touching the object. Loads fail until Initialize has completed.
 */
#include "services/ads/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace {
bool IsView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::Mrec; }

// Takes an int because LoadState is private to the class; the numbers follow its declaration
// order, so reordering that enum means changing these cases too.
const char* LoadStateName(int s) {
    switch (s) {
        case 1: return "loading";
        case 2: return "ready";
        default: return "idle";
    }
}

// Masks ids for the debugger: "abcdefgh" becomes "...efgh", while "abc" becomes "***", since
// showing the last four of so short an id would reveal all of it.
std::string LastFour(const std::string& id) {
    return id.size() <= 4 ? std::string(id.size(), '*') : "..." + id.substr(id.size() - 4);
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(const ServiceSettings::Ads& settings, std::function<double()> random01)
    : settings_(settings), random_(std::move(random01)) {
    // Calling an empty std::function throws, so a constant stands in. With 0.0, any failure rate
    // above zero always fails, and otherwise any fill rate above zero always fills.
    if (!random_) random_ = [] { return 0.0; };
}

void SimulatedAdNetwork::Initialize() {
    if (initializing_ || initialized_) return;  // the callback arrives once
    initializing_ = true;
    // The task may outlive this object, for example when another network is installed, so the
    // token is tested before any member is used.
    MainThread::PostAfter(settings_.initLatencySeconds, [this, alive = token_.Get()] {
        if (!alive.Alive()) return;
        initializing_ = false;
        // Set before the event is raised, so that a handler can request ads straight away without
        // being refused.
        initialized_ = true;
        Log::Info("ads: simulated ad network initialised");
        onSdkInitialized.Raise(AdSdkConfiguration{"", false});
    });
}

// Never adds an entry. The pointer stays valid while other units are added, because std::map does
// not move its elements.
SimulatedAdNetwork::Unit* SimulatedAdNetwork::Find(const std::string& id) {
    auto it = units_.find(id);
    return it == units_.end() ? nullptr : &it->second;
}

// The first use of an id creates its unit and fixes its format. A null result means the failure
// has already been posted, so callers just return.
SimulatedAdNetwork::Unit* SimulatedAdNetwork::UnitFor(AdFormat format, const std::string& id) {
    if (id.empty()) {
        PostLoadFailed(format, id, AdErrorCode::InvalidAdUnit, "empty ad unit id");
        return nullptr;
    }
    auto [it, added] = units_.try_emplace(id);
    if (added) it->second.format = format;
    if (it->second.format != format) {
        Log::WarnOnce("ads.unit-format", "ads: an ad unit was used with two formats; the second use is refused");
        PostLoadFailed(format, id, AdErrorCode::InvalidAdUnit, "ad unit belongs to another format");
        return nullptr;
    }
    return &it->second;
}

// Each call uses up a creative number, the first being sim-creative-1. The placement is left empty
// for the caller to fill in.
AdInfo SimulatedAdNetwork::MakeAd(AdFormat format, const std::string& id) {
    AdInfo ad;
    ad.adUnitIdentifier = id;
    ad.adFormat = std::string(AdFormatName(format));
    ad.networkName = "ClassActSim";
    ad.networkPlacement = "sim_" + std::string(AdFormatName(format));
    ad.creativeIdentifier = "sim-creative-" + std::to_string(++creatives_);
    ad.revenue = settings_.revenuePerImpression;
    ad.revenuePrecision = "estimated";
    return ad;
}

void SimulatedAdNetwork::PostLoadFailed(AdFormat format, const std::string& id, AdErrorCode code, std::string message) {
    // Posting keeps the interface's promise that no callback arrives inside the request. The id is
    // captured by value because the caller's string may be gone by then.
    MainThread::Post([this, alive = token_.Get(), format, id, err = AdError{code, std::move(message)}] {
        if (alive.Alive()) Callbacks(format).loadFailed.Raise(id, err);
    });
}

void SimulatedAdNetwork::PostDisplayFailed(AdFormat format, const std::string& id, AdErrorCode code, std::string message) {
    // No ad is attached to such a refusal, so the record holds just the unit id and format.
    AdInfo info;
    info.adUnitIdentifier = id;
    info.adFormat = std::string(AdFormatName(format));
    MainThread::Post([this, alive = token_.Get(), format, id, info, err = AdError{code, std::move(message)}] {
        if (alive.Alive()) Callbacks(format).displayFailed.Raise(id, err, info);
    });
}

// Starts a load whatever ad the unit already holds; callers must first check that none is pending.
// Before initialisation it posts a failure and leaves the load state as it was.
void SimulatedAdNetwork::StartLoad(const std::string& id, Unit& unit) {
    if (!initialized_) {
        unit.lastError = std::string(AdErrorCodeName(AdErrorCode::SdkNotInitialized));
        PostLoadFailed(unit.format, id, AdErrorCode::SdkNotInitialized, "the ad network is not initialised");
        return;
    }
    unit.load = LoadState::Loading;
    // Numbers the load so that timers from earlier ones can be recognised. If a refresh timer was
    // set under load 1 and LoadView then starts load 2, the timer sees the mismatch and does
    // nothing.
    int generation = ++unit.loadGeneration;
    MainThread::PostAfter(settings_.loadLatencySeconds, [this, alive = token_.Get(), id, generation] {
        if (alive.Alive()) FinishLoad(id, generation);
    });
}

void SimulatedAdNetwork::FinishLoad(const std::string& id, int generation) {
    Unit* unit = Find(id);
    if (!unit || unit->loadGeneration != generation || unit->load != LoadState::Loading) return;
    AdFormat format = unit->format;
    // Two draws in a fixed order, so a seeded run repeats exactly.
    double failure = Draw();
    double fill = Draw();
    AdErrorCode code = AdErrorCode::NoFill;
    bool ok = false;
    // The failure draw takes precedence. With a failure rate of 0.1 and a fill rate of 0.8, draws
    // 0.05 and 0.3 give a network error, 0.5 and 0.3 an ad, and 0.5 and 0.9 no fill.
    if (failure < settings_.failureRate) code = AdErrorCode::NetworkError;
    else ok = fill < settings_.fillRate;
    if (!ok) {
        // A view whose reload failed still holds its previous ad and stays ready. Full-screen
        // units never set view.loaded, so they fall back to idle and can be requested again.
        unit->load = unit->view.loaded ? LoadState::Ready : LoadState::Idle;
        unit->lastError = std::string(AdErrorCodeName(code));
        AdError err{code, code == AdErrorCode::NoFill ? "no ad to serve" : "simulated network error"};
        Callbacks(format).loadFailed.Raise(id, err);
        return;
    }
    unit->load = LoadState::Ready;
    unit->lastError.clear();
    unit->ad = MakeAd(format, id);
    if (IsView(format)) {
        unit->view.loaded = true;
        // The new creative has not earned anything yet; without this reset ShowView would take it
        // for one already counted.
        unit->impressionCounted = false;
        unit->ad.placement = unit->view.placement;
    }
    // Handlers get a copy, so whatever they do to the unit cannot alter the record they are
    // reading.
    AdInfo ad = unit->ad;
    Callbacks(format).loaded.Raise(id, ad);

    unit = Find(id);  // a handler may have changed the map
    if (!unit || !IsView(format)) return;
    if (unit->view.visible) CountImpression(id, *unit);
    // A refresh interval of zero or less turns automatic refresh off. The timer is set after a
    // successful load, and each refresh that succeeds sets the next.
    if (settings_.bannerRefreshSeconds > 0) {
        MainThread::PostAfter(settings_.bannerRefreshSeconds, [this, alive = token_.Get(), id, generation] {
            if (!alive.Alive()) return;
            Unit* u = Find(id);
            // Any load started since then has its own timer, so this one gives way to it.
            if (!u || u->loadGeneration != generation || u->load == LoadState::Loading) return;
            // A hidden view refreshes when it is shown again.
            if (u->view.visible) StartLoad(id, *u);
            else u->refreshDue = true;
        });
    }
}

// Marks the impression at once but reports the revenue later. The placement is read from the view
// now, so a change made after the ad loaded still reaches the revenue record.
void SimulatedAdNetwork::CountImpression(const std::string& id, Unit& unit) {
    unit.impressionCounted = true;
    AdInfo ad = unit.ad;
    ad.placement = unit.view.placement;
    MainThread::Post([this, alive = token_.Get(), format = unit.format, id, ad] {
        if (alive.Alive()) Callbacks(format).revenuePaid.Raise(id, ad);
    });
}

void SimulatedAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (!IsFullscreen(format)) {
        Log::WarnOnce("ads.load-view", "ads: LoadAd is for full-screen formats; banner and MREC use CreateView/LoadView");
        return;
    }
    Unit* unit = UnitFor(format, adUnitId);
    if (!unit) return;
    switch (unit->load) {
        case LoadState::Loading:
            return;  // the pending request answers
        case LoadState::Ready: {
            // Already holds an ad: answer this request too, so a caller waiting for it is not stuck.
            AdInfo ad = unit->ad;
            // Answers with the ad already held: no latency, no random draw and no new creative.
            MainThread::Post([this, alive = token_.Get(), format, id = adUnitId, ad] {
                if (alive.Alive()) Callbacks(format).loaded.Raise(id, ad);
            });
            return;
        }
        case LoadState::Idle:
            StartLoad(adUnitId, *unit);
            return;
    }
}

// Looks up without creating a unit, and an id that belongs to another format counts as not ready.
bool SimulatedAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.format == format && it->second.load == LoadState::Ready;
}

void SimulatedAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (!IsFullscreen(format)) {
        Log::WarnOnce("ads.show-view", "ads: ShowAd is for full-screen formats; banner and MREC use ShowView");
        return;
    }
    Unit* unit = Find(adUnitId);
    // Checked before the overlay slot, so showing the same unit again while its ad is on screen
    // reports "not ready", unless it has been reloaded meanwhile.
    if (!unit || unit->format != format || unit->load != LoadState::Ready) {
        PostDisplayFailed(format, adUnitId, AdErrorCode::FullscreenAdNotReady, "no ad is loaded");
        return;
    }
    // Refused before the ad is used up, so the unit stays ready and can be shown once the current
    // ad closes.
    if (showing_.active) {
        PostDisplayFailed(format, adUnitId, AdErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen");
        return;
    }
    AdInfo ad = unit->ad;
    ad.placement = placement;
    unit->load = LoadState::Idle;  // a shown ad is used up
    // The ad is already spent here, so a simulated display failure also needs a fresh LoadAd
    // before the next try.
    if (Draw() < settings_.displayFailureRate) {
        unit->lastError = "DISPLAY_FAILED";
        // Posted directly rather than through PostDisplayFailed, because here a real ad was
        // involved and its full record goes with the error.
        MainThread::Post([this, alive = token_.Get(), format, id = adUnitId, ad] {
            if (alive.Alive()) Callbacks(format).displayFailed.Raise(id, AdError{AdErrorCode::Unspecified, "simulated display failure"}, ad);
        });
        return;
    }
    // The slot is taken immediately, before the displayed callback arrives, so a second ShowAd in
    // the same frame is refused.
    showing_ = Showing{true, ++showCount_, format, adUnitId, ad, MainThread::Now(), settings_.adLengthSeconds, false, false};
    int showId = showing_.showId;
    MainThread::Post([this, alive = token_.Get(), format, id = adUnitId, ad] {
        if (!alive.Alive()) return;
        Callbacks(format).displayed.Raise(id, ad);
        Callbacks(format).revenuePaid.Raise(id, ad);
    });
    // The timer carries the show number because a rewarded ad can be closed early and another ad
    // opened before it fires.
    MainThread::PostAfter(settings_.adLengthSeconds, [this, alive = token_.Get(), showId] {
        if (alive.Alive()) CountdownEnded(showId);
    });
}

void SimulatedAdNetwork::CountdownEnded(int showId) {
    // If show 3 is closed early and show 4 begins, the timer of show 3 finds number 4 here and
    // stops, so it cannot end the newer countdown.
    if (!showing_.active || showing_.showId != showId) return;  // closed early
    showing_.finished = true;
    if (showing_.format == AdFormat::Rewarded && settings_.rewardEnabled) {
        showing_.rewardEarned = true;
        // Raised directly, while the hidden callback is posted by CloseOverlay, so the reward
        // reaches handlers before the ad is reported hidden.
        Callbacks(AdFormat::Rewarded).rewardReceived.Raise(showing_.unitId, AdReward{"reward", 1}, showing_.ad);
    }
    if (settings_.autoClose) CloseOverlay();
}

SimulatedAdNetwork::Overlay SimulatedAdNetwork::CurrentOverlay() const {
    Overlay o;
    if (!showing_.active) return o;
    o.active = true;
    o.format = showing_.format;
    o.placement = showing_.ad.placement;
    o.lengthSeconds = showing_.length;
    // With a length of 30, shown at 100 and now 112, 18 seconds are left. The clamp covers the
    // moment when the clock has passed the end but the countdown task has not run yet.
    o.secondsLeft = showing_.finished ? 0 : std::max(0.0, showing_.length - (MainThread::Now() - showing_.shownAt));
    o.canClose = showing_.finished || showing_.format == AdFormat::Rewarded;
    o.rewardEarned = showing_.rewardEarned;
    return o;
}

// Frees the slot at once and posts the hidden callback. For a rewarded ad closed early,
// CountdownEnded then finds the slot inactive or reused and gives no reward.
bool SimulatedAdNetwork::CloseOverlay() {
    if (!showing_.active) return false;
    if (!showing_.finished && showing_.format != AdFormat::Rewarded) return false;
    showing_.active = false;
    MainThread::Post([this, alive = token_.Get(), format = showing_.format, id = showing_.unitId, ad = showing_.ad] {
        if (alive.Alive()) Callbacks(format).hidden.Raise(id, ad);
    });
    return true;
}

// Only reports the tap; the overlay stays open and its countdown goes on.
void SimulatedAdNetwork::ClickOverlay() {
    if (!showing_.active) return;
    MainThread::Post([this, alive = token_.Get(), format = showing_.format, id = showing_.unitId, ad = showing_.ad] {
        if (alive.Alive()) Callbacks(format).clicked.Raise(id, ad);
    });
}

// --- Views ---

void SimulatedAdNetwork::CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    if (!IsView(format)) {
        Log::WarnOnce("ads.create-fullscreen", "ads: CreateView is for banner and MREC only");
        return;
    }
    Unit* unit = UnitFor(format, adUnitId);
    if (!unit) return;
    unit->view.format = format;
    unit->view.position = position;
    if (unit->created) return;  // a second create only moves it
    // Set even if the load below is refused because the network is not initialised; the view then
    // exists, and LoadView can fetch its ad later.
    unit->created = true;
    unit->view.visible = false;
    StartLoad(adUnitId, *unit);
}

namespace {
// A request for a view that was never created is ignored, as the network would.
template <typename Units>
auto* CreatedView(Units& units, const std::string& id) {
    auto it = units.find(id);
    if (it == units.end() || !it->second.created) {
        Log::WarnOnce("ads.view-missing", "ads: a request for a banner or MREC that was never created is ignored");
        // Unit is private and cannot be named in this free function, so the template deduces it,
        // and the cast gives both returns the same pointer type.
        return static_cast<decltype(&it->second)>(nullptr);
    }
    return &it->second;
}
}  // namespace

void SimulatedAdNetwork::SetViewWidth(const std::string& adUnitId, float widthPixels) {
    // A negative width becomes 0, which stands for the format's natural width.
    if (Unit* u = CreatedView(units_, adUnitId)) u->view.widthPixels = std::max(0.0f, widthPixels);
}

void SimulatedAdNetwork::SetViewPlacement(const std::string& adUnitId, const std::string& placement) {
    if (Unit* u = CreatedView(units_, adUnitId)) u->view.placement = placement;
}

void SimulatedAdNetwork::SetViewExtraParameter(const std::string& adUnitId, const std::string&, const std::string&) {
    // Called just for its warning when the view was never created.
    CreatedView(units_, adUnitId);  // the simulation has no use for extras
}

void SimulatedAdNetwork::SetViewBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) {
    if (Unit* u = CreatedView(units_, adUnitId)) {
        // Tells a colour that was set apart from the all-zero default, which is itself a valid
        // transparent black.
        u->view.hasBackground = true;
        u->view.background[0] = r;
        u->view.background[1] = g;
        u->view.background[2] = b;
        u->view.background[3] = a;
    }
}

// Unlike LoadAd, this fetches a new ad even when one is held. The old one stays drawable
// meanwhile, because view.loaded is not cleared.
void SimulatedAdNetwork::LoadView(const std::string& adUnitId) {
    Unit* u = CreatedView(units_, adUnitId);
    if (!u || u->load == LoadState::Loading) return;
    StartLoad(adUnitId, *u);
}

void SimulatedAdNetwork::ShowView(const std::string& adUnitId) {
    Unit* u = CreatedView(units_, adUnitId);
    if (!u) return;
    u->view.visible = true;
    // An ad that loaded while the view was hidden earns its impression now. This comes before the
    // refresh below, so the ad on display is counted before a new one is requested.
    if (u->view.loaded && !u->impressionCounted) CountImpression(adUnitId, *u);
    if (u->refreshDue && u->load != LoadState::Loading) {
        u->refreshDue = false;
        StartLoad(adUnitId, *u);
    }
}

void SimulatedAdNetwork::HideView(const std::string& adUnitId) {
    // The ad and any refresh timer are kept; if the timer fires while the view is hidden, it marks
    // the refresh as due for ShowView.
    if (Unit* u = CreatedView(units_, adUnitId)) u->view.visible = false;
}

// Returns copies in order of unit id, hidden and still empty views included; the caller checks
// Drawn.
std::vector<SimulatedAdNetwork::ViewState> SimulatedAdNetwork::Views() const {
    std::vector<ViewState> out;
    for (auto& [id, u] : units_)
        if (u.created) out.push_back(u.view);
    return out;
}

// Clicks one view at most: the first in id order that has this format and is drawn. With none
// drawn, nothing happens.
void SimulatedAdNetwork::ClickView(AdFormat format) {
    for (auto& [id, u] : units_) {
        if (!u.created || u.format != format || !u.view.Drawn()) continue;
        AdInfo ad = u.ad;
        MainThread::Post([this, alive = token_.Get(), format, id = id, ad] {
            if (alive.Alive()) Callbacks(format).clicked.Raise(id, ad);
        });
        return;
    }
}

SimulatedAdNetwork::Debugger SimulatedAdNetwork::CurrentDebugger() const {
    Debugger d;
    d.visible = debuggerVisible_;
    d.initialized = initialized_;
    for (auto& [id, u] : units_) {
        DebuggerRow row;
        row.format = u.format;
        row.unit = LastFour(id);
        row.state = LoadStateName(static_cast<int>(u.load));
        // Showing an ad sets its unit back to idle, or to loading if it is requested again, so the
        // on-screen state has to override the load state.
        if (showing_.active && showing_.unitId == id) row.state = "showing";
        row.created = u.created;
        row.visible = u.view.visible;
        row.lastError = u.lastError;
        d.rows.push_back(row);
    }
    return d;
}

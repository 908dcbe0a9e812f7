#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/LifeToken.h"
#include "services/ServiceSettings.h"
#include "services/ads/AdNetwork.h"

// The local ad network: requests answer after the configured latency with the configured fill
// and failure rates; a shown full-screen ad is an in-game overlay (state only: the UI draws
// it) with a countdown and a close control; banner and MREC are views with a visible flag
// and an anchor. Time is the main-thread clock (MainThread::Now), so the countdown, the
// reward and the refresh of views move with the frame pump.
class SimulatedAdNetwork : public AdNetwork {
public:
    // `random01` draws uniformly from [0, 1); pass a seeded generator for repeatable runs.
    SimulatedAdNetwork(const ServiceSettings::Ads& settings, std::function<double()> random01);

    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
    void SetViewWidth(const std::string& adUnitId, float widthPixels) override;
    void SetViewPlacement(const std::string& adUnitId, const std::string& placement) override;
    void SetViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void SetViewBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) override;
    void LoadView(const std::string& adUnitId) override;
    void ShowView(const std::string& adUnitId) override;
    void HideView(const std::string& adUnitId) override;

    void ShowMediationDebugger() override { debuggerVisible_ = true; }

    // --- What the game's UI draws and operates ---

    // The full-screen ad on screen, if any.
    struct Overlay {
        bool active = false;
        AdFormat format = AdFormat::Interstitial;
        std::string placement;
        double lengthSeconds = 0;
        double secondsLeft = 0;   // of the countdown
        bool canClose = false;    // interstitial and app-open: once the countdown ends; rewarded: always
        bool rewardEarned = false;
    };
    Overlay CurrentOverlay() const;
    // The close control; false when no ad is up or it may not close yet. Closing a rewarded
    // ad before the countdown ends forfeits its reward.
    bool CloseOverlay();
    // A tap on the ad itself.
    void ClickOverlay();

    struct ViewState {
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool visible = false;     // shown by the ad layer
        bool loaded = false;      // holds an ad
        float widthPixels = 0;    // 0 = the format's natural width
        bool hasBackground = false;
        float background[4] = {0, 0, 0, 0};
        std::string placement;
        bool Drawn() const { return visible && loaded; }
    };
    std::vector<ViewState> Views() const;
    void ClickView(AdFormat format);

    struct DebuggerRow {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;         // the unit id's last four characters only
        std::string state;        // "idle", "loading", "ready" or "showing" (a full-screen ad on screen)
        bool created = false;     // views: CreateView was called
        bool visible = false;     // views: shown by the ad layer
        std::string lastError;    // error-code name of the last failure, or empty
    };
    struct Debugger {
        bool visible = false;
        bool initialized = false;
        std::vector<DebuggerRow> rows;
    };
    Debugger CurrentDebugger() const;
    void CloseDebugger() { debuggerVisible_ = false; }

    bool HasUserConsent() const { return consent_; }
    bool DoNotSell() const { return doNotSell_; }
    const ServiceSettings::Ads& Settings() const { return settings_; }

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        LoadState load = LoadState::Idle;
        int loadGeneration = 0;
        AdInfo ad;               // the loaded ad
        std::string lastError;
        // views only
        bool created = false;
        ViewState view;
        bool impressionCounted = false;
        bool refreshDue = false;
    };

    Unit* Find(const std::string& id);
    Unit* UnitFor(AdFormat format, const std::string& id);  // null (and an answer posted) on misuse
    void StartLoad(const std::string& id, Unit& unit);
    void FinishLoad(const std::string& id, int generation);
    void CountImpression(const std::string& id, Unit& unit);
    void CountdownEnded(int showId);
    AdInfo MakeAd(AdFormat format, const std::string& id);
    void PostLoadFailed(AdFormat format, const std::string& id, AdErrorCode code, std::string message);
    void PostDisplayFailed(AdFormat format, const std::string& id, AdErrorCode code, std::string message);
    double Draw() { return random_(); }

    ServiceSettings::Ads settings_;
    std::function<double()> random_;
    bool consent_ = false;
    bool doNotSell_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    bool debuggerVisible_ = false;
    std::map<std::string, Unit> units_;
    int creatives_ = 0;

    struct Showing {
        bool active = false;
        int showId = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        AdInfo ad;
        double shownAt = 0;
        double length = 0;
        bool finished = false;    // countdown ran out
        bool rewardEarned = false;
    };
    Showing showing_;
    int showCount_ = 0;
    LifeToken token_;
};

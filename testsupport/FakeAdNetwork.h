#pragma once
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/LifeToken.h"
#include "services/ads/AdNetwork.h"

// Test double of the ad network: a test scripts each load's outcome and latency, fails a
// display on demand, and ends a shown ad itself (reward, close, click), in any order, so the
// ad layer's edge cases (reward after close, a load that never answers) can be set up.
// Answers to requests arrive through MainThread like the real ones; the test-driven calls
// (GrantReward, Close, Click, PayRevenue) raise their callback at once.
class FakeAdNetwork : public AdNetwork {
public:
    struct LoadOutcome {
        bool answers = true;       // false: the request is never answered
        bool fill = true;
        AdErrorCode error = AdErrorCode::NoFill;  // when not filled
        double latencySeconds = 0;
    };
    static LoadOutcome Fill(double latencySeconds = 0) { return {true, true, AdErrorCode::NoFill, latencySeconds}; }
    static LoadOutcome Fail(AdErrorCode code, double latencySeconds = 0) { return {true, false, code, latencySeconds}; }
    static LoadOutcome NoAnswer() { return {false, false, AdErrorCode::NoFill, 0}; }

    // Outcomes of the next loads of a format, in order; the default holds when none is queued.
    void QueueLoad(AdFormat format, LoadOutcome outcome) { queued_[Index(format)].push_back(outcome); }
    void SetDefaultLoad(AdFormat format, LoadOutcome outcome) { defaults_[Index(format)] = outcome; }
    void FailNextDisplay(AdFormat format, AdErrorCode code) { displayFailure_[Index(format)] = code; }

    double initLatencySeconds = 0;
    bool answerInitialize = true;
    bool revenueOnShow = true;     // a shown full-screen ad reports its revenue right after "displayed"
    double revenue = 0.01;
    std::string networkName = "FakeNetwork";

    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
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
    void ShowMediationDebugger() override;

    // Makes a unit ready at once, without a load request or callback.
    void MakeReady(AdFormat format, const std::string& adUnitId);

    // --- Driving the ad on screen ---
    bool IsShowing() const { return showing_.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    std::string ShowingPlacement() const;
    void GrantReward();                 // rewardReceived for the ad on screen (it stays up)
    void Close();                       // hidden for the ad on screen
    void FinishAd(bool watchedToEnd = true);  // GrantReward when watched and rewarded, then Close
    void Click();                       // clicked for the ad on screen
    // Raised for any unit, e.g. a view, or a reward that arrives after the close.
    void PayRevenue(AdFormat format, const std::string& adUnitId, const std::string& placement = "");
    void SendReward(const std::string& adUnitId);
    void ClickView(AdFormat format, const std::string& adUnitId);

    // --- What was asked ---
    struct Call {
        std::string op;            // "consent", "doNotSell", "initialize", "load", "show", "createView",
                                   // "viewWidth", "viewPlacement", "viewExtra", "viewBackground",
                                   // "loadView", "showView", "hideView", "debugger"
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        std::string detail;        // placement, extra "key=value", flag value...
    };
    const std::vector<Call>& Calls() const { return calls_; }
    int Count(std::string_view op) const;
    int Count(std::string_view op, AdFormat format) const;
    void ClearCalls() { calls_.clear(); }

    struct View {
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool visible = false;
        bool loaded = false;
        float widthPixels = 0;
        std::string placement;
        std::map<std::string, std::string> extras;
        std::array<float, 4> background{0, 0, 0, 0};
        bool hasBackground = false;
    };
    const View* FindView(const std::string& adUnitId) const;
    std::optional<bool> consent;
    std::optional<bool> doNotSell;

private:
    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    LoadOutcome NextOutcome(AdFormat format);
    void StartLoad(AdFormat format, const std::string& id);
    AdInfo Info(AdFormat format, const std::string& id, const std::string& placement) const;
    AdFormat FormatOf(const std::string& id, AdFormat fallback) const;

    std::array<std::deque<LoadOutcome>, AdFormatCount> queued_;
    std::array<LoadOutcome, AdFormatCount> defaults_{};
    std::array<std::optional<AdErrorCode>, AdFormatCount> displayFailure_;
    std::map<std::string, AdFormat> ready_;
    std::map<std::string, View> views_;
    std::vector<Call> calls_;
    bool initializing_ = false;
    bool initialized_ = false;
    struct Showing {
        AdFormat format;
        std::string unitId;
        std::string placement;
    };
    std::optional<Showing> showing_;
    LifeToken token_;
};

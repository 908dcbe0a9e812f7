#pragma once
#include <array>
#include <string>

#include "services/ads/AdTypes.h"

// The ad-mediation network as the ad layer sees it. Requests return at once; every answer is
// a callback delivered later on the main thread (MainThread), never inside the request.
// Full-screen formats are interstitial, rewarded and app-open; views are banner and MREC,
// addressed by their unit id after CreateView. Requests for a view that was never created
// are ignored.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Privacy flags; set before Initialize.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    // Starts initialisation; `onSdkInitialized` is raised once when it is done.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats (interstitial, rewarded, app-open).
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    // Views (banner, MREC). A created view loads at once and is hidden until ShowView.
    virtual void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetViewWidth(const std::string& adUnitId, float widthPixels) = 0;
    virtual void SetViewPlacement(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void SetViewExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
    virtual void SetViewBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) = 0;
    virtual void LoadView(const std::string& adUnitId) = 0;
    virtual void ShowView(const std::string& adUnitId) = 0;
    virtual void HideView(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    AdCallbacks& Callbacks(AdFormat format) { return callbacks_[static_cast<size_t>(format)]; }
    ServiceEvent<const AdSdkConfiguration&> onSdkInitialized;

private:
    std::array<AdCallbacks, AdFormatCount> callbacks_;
};

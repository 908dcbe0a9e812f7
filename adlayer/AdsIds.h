#pragma once
#include <string>

// The ad unit identifiers and the SDK key. They are build settings, read from the services
// settings ("ads.units" and "ads.sdkKey" in services.json) at each use; an empty one switches
// its format off. None of them may reach the log or the analytics file: use Mask.
class AdsIds {
public:
    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();
    static std::string BannerAdUnitId();
    static std::string MRECBannerAdUnitId();
    static std::string AppOpenAdUnitId_MAX();
    static std::string SDKKey();

    // What may be written of an id: its last four characters ("...00a1"), all stars for
    // an id of four characters or fewer, "" for an empty one.
    static std::string Mask(const std::string& id);
};

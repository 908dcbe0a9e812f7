/*
 * Reads the ad identifiers from the current services settings at each call, keeping no copy, and
 * shortens an id for output.
 */
#include "adlayer/AdsIds.h"

#include "services/Services.h"

std::string AdsIds::InterstitialAdUnitId() { return Services::Settings().ads.units.interstitial; }
std::string AdsIds::RewardedAdUnitId() { return Services::Settings().ads.units.rewarded; }
std::string AdsIds::BannerAdUnitId() { return Services::Settings().ads.units.banner; }
std::string AdsIds::MRECBannerAdUnitId() { return Services::Settings().ads.units.mrec; }
std::string AdsIds::AppOpenAdUnitId_MAX() { return Services::Settings().ads.units.appOpen; }
std::string AdsIds::SDKKey() { return Services::Settings().ads.sdkKey; }

std::string AdsIds::Mask(const std::string& id) {
    if (id.empty()) return {};
    // Here the last four characters would be the whole id, so "abc" becomes "***".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return "..." + id.substr(id.size() - 4);
}

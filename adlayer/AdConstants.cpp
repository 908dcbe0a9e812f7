/*
 * Keeps the ad policy in the key-value store and resets the run-time switches. The persisted
 * switches read as 1 when their key is absent, so a fresh store allows ads, the rating prompt and
 * the cross-promotion menu. Turning ads off or recording a rating also reaches into the registered
 * AdController, if there is one, to take the banner down.
 */
#include "adlayer/AdConstants.h"

#include "adlayer/AdController.h"
#include "engine/Prefs.h"
#include "services/Services.h"

bool AdConstants::shouldDisplayAds() { return Prefs::GetInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
    Prefs::SetInt(kAdsKey, 0);   // every write of the store is committed at once
    if (AdController* c = AdController::instance.get()) c->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
}

void AdConstants::EnableAds() { Prefs::SetInt(kAdsKey, 1); }

bool AdConstants::shouldDisplayRateMenu() { return Prefs::GetInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() {
    Prefs::SetInt(kRateKey, 0);
    if (AdController* c = AdController::instance.get()) c->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
}

bool AdConstants::shouldDisplayCPMenu() { return Prefs::GetInt(kCpMenuKey, 1) == 1; }

int AdConstants::getGameSession() { return Prefs::GetInt(kGameSessionKey, 0); }

// An absent counter reads as 0, so the first call stores 1.
void AdConstants::CountGameSession() { Prefs::SetInt(kGameSessionKey, getGameSession() + 1); }

bool AdConstants::CanShowFirstAppOpen() {
    // A divisor of 0 would divide by zero; treat it as "every session".
    if (firstAppOpenSession == 0) return true;
    // With the default divisor 2, sessions 2, 4 and 6 pass while 1 and 3 do not; a count of 0
    // passes too.
    return getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() { return IsReachable(Services::Reachability().Current()); }

bool AdConstants::GetInternetStatus() { return isInternetReachable(); }

bool AdConstants::checkPackageAppIsPresent(const std::string&) { return false; }

bool AdConstants::IsCurrentPackageAvailable(const std::string& name) { return checkPackageAppIsPresent(name); }

std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    // The bold pair nests inside the colour pair, so the tags close in reverse order.
    return "<color=" + color + ">" + (bold ? "<b>" : "") + text + (bold ? "</b>" : "") + "</color>";
}

// The persisted keys and packageName keep their values.
void AdConstants::ResetRunState() {
    currentState = States::OnGameOver;
    shouldShowRateMenu = false;
    isfirstTime = false;
    isAdmobSDKInitilized = false;
    isLowEndDevice = false;
    limitAds = false;
    showBannerAd = true;
    showAdaptiveBannerAd = true;
    showNativeBannerAd = true;
    showStaticAd = true;
    showInterstitialAd = true;
    showRewardedAd = true;
    showRewardedInterstitialAd = true;
    showApplovinAppOpen = true;
    showAdmobAppOpen = true;
    adDelay = 1;
    AdDelayReward = 2;
    sawRewarded = false;
    resumeFromAds = false;
    IsAdWasShowing = false;
    isUiOverNgui = false;
    showAppOpenAfterAd = false;
    firstAppOpenSession = 2;
}

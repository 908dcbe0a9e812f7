/*
 * Turns device rules into the ad switches held in AdConstants. ApplyDeviceSettings takes the JSON
 * text, or the authored defaults written out as JSON, parses it, stores the result in _adsSettings
 * and hands over to CheckDevice. That compares the device facts with the thresholds through
 * CheckRule, and SetAdsControl raises the low-end and limit flags and copies the matching switch
 * sets. Rules are read from _adsSettings, so it has to exist before they can take effect. The
 * flags and switches are shared static state, so the order in which sets are copied decides the
 * final values.
 */
#include "adlayer/DeviceSettingsManager.h"

#include <algorithm>
#include <cctype>

#include "adlayer/AdConstants.h"
#include "adlayer/DeviceSettingsJson.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "services/Services.h"

namespace {
// Shared by the whole process rather than held per manager, so the static setter works before a
// manager exists.
AdDeviceFacts gFacts;

const char* TF(bool v) { return v ? "True" : "False"; }

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a non-ASCII byte in a plain char can be.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Guards the dereference in CheckRule: a rule must carry all three records, even if just one
// reading turns out low.
bool HasAllRecords(const DeviceHardwareSettings& hw) {
    return hw.onLowMemorySettings && hw.onlowGraphicsMemorySettings && hw.onLowBatterySettings;
}

// The switches every set applies; the all-devices set stops here and leaves the adaptive banner alone.
void CopyCommonSwitches(const AdsControl& c) {
    AdConstants::showBannerAd = c.banner;
    AdConstants::showNativeBannerAd = c.native;
    AdConstants::showStaticAd = c.staticAd;
    AdConstants::showInterstitialAd = c.interstitialAd;
    AdConstants::showRewardedAd = c.RewardedAd;
    AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
    AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
    AdConstants::adDelay = c.AdDelay;
}

void CopySwitches(const AdsControl& c) {
    CopyCommonSwitches(c);
    AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
}

// The AdMob app-open switch always comes from the limited set, whichever set is applied.
void CopyAdmobAppOpen(const DeviceSettings& s) {
    // Without a limited set the switch keeps its current value.
    if (s.limitadsettings) AdConstants::showAdmobAppOpen = s.limitadsettings->AdmobAppOpenAd;
}
}  // namespace

void DeviceSettingsManager::SetDeviceFacts(const AdDeviceFacts& facts) { gFacts = facts; }

// Overlays the configured overrides on a copy, so gFacts keeps what the app handed over and a
// changed override takes effect on the next call.
AdDeviceFacts DeviceSettingsManager::CurrentDeviceFacts() {
    AdDeviceFacts f = gFacts;
    const auto& o = Services::Settings().device;
    // Tests whether an override is present, not its value, so an override of 0 still replaces the
    // real reading. Each fact is overridden independently.
    if (o.memoryMb) f.memoryMb = *o.memoryMb;
    if (o.graphicsMemoryMb) f.graphicsMemoryMb = *o.graphicsMemoryMb;
    if (o.batteryPercent) f.batteryPercent = *o.batteryPercent;
    if (o.osDescription) f.osDescription = *o.osDescription;
    if (o.model) f.model = *o.model;
    return f;
}

void DeviceSettingsManager::Awake() { EnsureAdsSettings(); }

// Safe to call repeatedly: an existing _adsSettings is kept, and an empty template leaves it
// unset. ApplyDeviceSettings calls it again, so it does not depend on Awake having run first.
void DeviceSettingsManager::EnsureAdsSettings() {
    if (_adsSettings || !_adsSettingsPrefab) return;
    Object* o = Instantiate(_adsSettingsPrefab, gameObject());
    _adsSettings = Ref<AdsSettings>(o ? o->GetComponent<AdsSettings>() : nullptr);
    if (!_adsSettings) Log::Error("DeviceSettingsManager: the ads settings template holds no AdsSettings; device rules use none");
}

void DeviceSettingsManager::ApplyDeviceSettings() {
    if (applied_) {
        Log::Warning("DeviceSettingsManager: device rules were already applied in this run");
        return;
    }
    // Set before parsing, so a rejected or empty text also uses up the single attempt of this run.
    applied_ = true;
    EnsureAdsSettings();
    // The defaults go through the same write and parse path as a remote value, and
    // deviceSettingsJson then shows the text that was really used.
    if (deviceSettingsJson.empty() && _adsSettings) deviceSettingsJson = DeviceSettingsJson::Write(_adsSettings->deviceSettings);

    auto parsed = DeviceSettingsJson::Parse(deviceSettingsJson);
    if (!parsed.error.empty()) {
        Log::Error("Device settings JSON rejected: " + parsed.error +
                   "; no device rule is applied in this run (fix the \"Device_Settings\" remote value)");
        return;
    }
    if (!parsed.settings) {
        Log::Warning("Device settings JSON is empty; no device rule is applied");
        return;
    }
    // Must come before CheckDevice, which reads the rules from _adsSettings and not from the
    // parsed result.
    if (_adsSettings) _adsSettings->deviceSettings = *parsed.settings;
    CheckDevice();
}

// Yields the text that CheckDevice searches for inside the OS description. For example, "Android
// OS 5.1" is found in "Android OS 5.1.1". An empty result means the rule names no version, and the
// first pass there skips it.
std::string DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& d) {
    switch (d.os) {
        case AndroidOS::Any: return "";
        case AndroidOS::Android_5_0: return "Android OS 5.0";
        case AndroidOS::Android_5_1: return "Android OS 5.1";
        case AndroidOS::Android_6_0: return "Android OS 6.0";
        case AndroidOS::Android_7_0: return "Android OS 7.0";
        case AndroidOS::Android_7_1: return "Android OS 7.1";
        case AndroidOS::Android_8_0: return "Android OS 8.0";
        case AndroidOS::Android_8_1: return "Android OS 8.1";
        case AndroidOS::Android_9_0: return "Android OS 9.0";
        case AndroidOS::Android_10: return "Android OS 10";
        case AndroidOS::Android_11: return "Android OS 11";
        case AndroidOS::Android_12: return "Android OS 12";
    }
    return "";
}

std::string DeviceSettingsManager::GetIOSOSName(const IOSDevice& d) {
    if (d.os == IOSOS::Any) return "";
    // The version is computed from the enumerator's numeric value, so a value of 3 gives "IOS 13".
    // Reordering or inserting enumerators would change the names.
    return "IOS " + std::to_string(10 + static_cast<int>(d.os));
}

// Requires a rule that passed HasAllRecords. Returns true if at least one reading was low, which
// CheckDevice uses to decide whether the "Any" rules get a turn.
bool DeviceSettingsManager::CheckRule(const std::string& name, const DeviceHardwareSettings& hw, const AdDeviceFacts& f) {
    struct Check {
        bool low;
        const char* what;
        const std::optional<DeviceLowMemorySettings>& on;
    };
    // An unknown memory reading is no evidence of a weak device; an unknown battery is.
    const Check checks[] = {
        {f.memoryMb >= 0 && f.memoryMb <= hw.threshold_SystemMemory, "Ram", hw.onLowMemorySettings},
        {f.graphicsMemoryMb >= 0 && f.graphicsMemoryMb <= hw.threshold_GraphicsMemory, "Graphics", hw.onlowGraphicsMemorySettings},
        {f.batteryPercent < 0 || f.batteryPercent <= hw.threshold_BatteryLevel, "Battery", hw.onLowBatterySettings},
    };
    bool hit = false;
    // Does not stop at the first hit: with both memory and battery low, both records are applied
    // in table order and the flags they raise add up.
    for (const Check& c : checks) {
        if (!c.low) continue;
        Log::Info("========== " + name + " Has low " + c.what + " than threshold =============");
        SetAdsControl(*c.on);
        hit = true;
    }
    return hit;
}

void DeviceSettingsManager::CheckDevice() {
    if (!_adsSettings) return;
    DeviceSettings& s = _adsSettings->deviceSettings;
    s.platform = DeviceType::Android;   // this build runs the Android rules
    const AdDeviceFacts facts = CurrentDeviceFacts();
    // Filters out incomplete rules with a warning, so one bad entry does not stop the others from
    // being checked.
    auto usable = [](const AndroidDevice& rule) {
        if (rule.deviceHardware && HasAllRecords(*rule.deviceHardware)) return true;
        Log::Warning(std::string("Device rule for ") + AndroidOSName(rule.os) + " lacks its hardware settings; skipped");
        return false;
    };
    if (!s.androidSettings.empty()) {
        bool applied = false;
        for (const AndroidDevice& rule : s.androidSettings) {
            std::string name = GetAndroidOSName(rule);
            // An empty name must be skipped explicitly, because find returns 0 for an empty string
            // and the rule would match every device.
            if (name.empty() || facts.osDescription.find(name) == std::string::npos) continue;
            if (!usable(rule)) continue;
            Log::Info("========== " + name + " Detected =============");
            currentAndroidDevice = rule;
            // CheckRule stands on the left of || so that it runs for every matching rule; the
            // other way round, an earlier hit would short-circuit it.
            applied = CheckRule(name, *rule.deviceHardware, facts) || applied;
        }
        // Depends on a low reading, not on a version match: if the Android 11 rule matches but all
        // its readings are above the thresholds, the "Any" rules are still checked.
        if (!applied) {
            for (const AndroidDevice& rule : s.androidSettings) {
                if (rule.os != AndroidOS::Any || !usable(rule)) continue;
                currentAndroidDevice = rule;
                CheckRule("Any", *rule.deviceHardware, facts);
            }
        }
    }
    if (!(AdConstants::isLowEndDevice && AdConstants::limitAds)) ApplyAllAdsSettings();
    ShowReadOnlyProperties();
}

void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& low) {
    if (!_adsSettings) return;
    const DeviceSettings& s = _adsSettings->deviceSettings;
    // Flags are only ever raised here, never cleared, so a later record with false values cannot
    // undo an earlier one.
    if (low.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (low.limitAds) AdConstants::limitAds = true;
    if (AdConstants::isLowEndDevice) {
        Log::Info("========== Applying Low End Settings =============");
        if (s.lowEndDeviceSettings) CopySwitches(*s.lowEndDeviceSettings);
        else Log::Warning("Device settings have no \"lowEndDeviceSettings\"; the switches stay");
        CopyAdmobAppOpen(s);
    }
    // Runs after the low-end block, so when both flags are up the limited set overwrites the
    // low-end switches.
    if (AdConstants::limitAds) {
        Log::Info("========== Applying limit Ads Settings =============");
        if (s.limitadsettings) {
            CopySwitches(*s.limitadsettings);
            CopyAdmobAppOpen(s);
        } else {
            Log::Warning("Device settings have no \"limitadsettings\"; the switches stay");
        }
    }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
    Log::Info("applying all settings");
    if (_adsSettings && _adsSettings->deviceSettings.allDevicesSettings) {
        CopyCommonSwitches(*_adsSettings->deviceSettings.allDevicesSettings);
    } else {
        Log::Warning("Device settings have no \"allDevicesSettings\"; the switches stay");
    }
    Log::Info("applied all settings");
}

void DeviceSettingsManager::ShowReadOnlyProperties() {
    // The mirrors are a snapshot: a later switch change shows up only after another call.
    showProperity = true;
    lowEndDeviceSettings = AdConstants::isLowEndDevice;
    LimitAdsDeviceSettings = AdConstants::limitAds;
    ShowBanner = AdConstants::showBannerAd;
    ShowNativeBanner = AdConstants::showNativeBannerAd;
    ShowStatic = AdConstants::showStaticAd;
    ShowInterstitial = AdConstants::showInterstitialAd;
    ShowRewarded = AdConstants::showRewardedAd;
    ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
    showAppOpenAd = AdConstants::showApplovinAppOpen;
    Log::Info(std::string("<================ Current Ads Settings ================>\n") +
              "Is Low End: " + TF(AdConstants::isLowEndDevice) + "\n" +
              "Is Limit Ads: " + TF(AdConstants::limitAds) + "\n" +
              "Is Low Memory Ads: " + TF(LowMemoryAdsSettings) + "\n" +
              "Show Banner Ads: " + TF(ShowBanner) + "\n" +
              "show Native Banner Ad: " + TF(ShowNativeBanner) + "\n" +
              "Show Static Ad: " + TF(ShowStatic) + "\n" +
              "Show Interstitial Ad: " + TF(ShowInterstitial) + "\n" +
              "Show Rewarded Ad: " + TF(ShowRewarded) + "\n" +
              "Show Rewarded Interstitial Ad: " + TF(ShowRewardedInterstitial) + "\n" +
              "Show App Open Ad: " + TF(showAppOpenAd) + "\n" +
              "<================ End ================>");
}

void DeviceSettingsManager::ApplyLowMemorySettings() {
    // Checked before the flag is raised, so LowMemoryAdsSettings becomes true only when there is a
    // set to copy.
    if (!_adsSettings || !_adsSettings->deviceSettings.lowMemorySettings) return;
    const DeviceSettings& s = _adsSettings->deviceSettings;
    Log::Info("========== Applying Low Memory Ads Settings =============");
    LowMemoryAdsSettings = true;
    CopySwitches(*s.lowMemorySettings);
    CopyAdmobAppOpen(s);
}

// A failed parse is logged, an empty text returns silently, and both leave lowendDevices as it
// was.
void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    auto parsed = DeviceSettingsJson::ParseLowEndDevices(json);
    if (!parsed.devices) {
        if (!parsed.error.empty()) Log::Error("Low-end device list rejected: " + parsed.error);
        return;
    }
    lowendDevices = *parsed.devices;
    const std::string model = CurrentDeviceFacts().model;
    Log::Info("========== Current Device: " + model + json + " =============");
    const std::string lowered = Lower(model);
    for (const std::string& entry : lowendDevices.Devices) {
        // Matches a case-insensitive part of the model name: entry "sm-a10" fits model "SM-A105F".
        // Empty entries are skipped because they would match every model.
        if (entry.empty() || lowered.find(Lower(entry)) == std::string::npos) continue;
        Log::Info("========== " + model + " Falls in low End Devices =============");
        SetAdsControl(DeviceLowMemorySettings{true, false});
        return;
    }
}

// Parses and logs the rules as they would be read, with missing keys filled in, without applying
// or storing anything.
void DeviceSettingsManager::GetJsonText(const std::string& json) const {
    auto parsed = DeviceSettingsJson::Parse(json);
    if (!parsed.settings) {
        Log::Error("Device settings JSON rejected: " + (parsed.error.empty() ? std::string("empty") : parsed.error));
        return;
    }
    Log::Info("Device settings are: " + DeviceSettingsJson::Write(*parsed.settings));
}

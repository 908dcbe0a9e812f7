#pragma once
#include <optional>
#include <string>

#include "adlayer/AdDeviceFacts.h"
#include "adlayer/AdsSettings.h"
#include "adlayer/DeviceSettings.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

// Turns the device rules (authored defaults, or the JSON a remote fetch delivered in time)
// into the policy switches of AdConstants, once per run, at ad start-up. Sits on the ad
// controller's object.
class DeviceSettingsManager : public Component {
public:
    Template _adsSettingsPrefab = AdsSettings::DefaultTemplate();
    Ref<AdsSettings> _adsSettings;
    std::string deviceSettingsJson;   // empty: the authored defaults
    std::optional<AndroidDevice> currentAndroidDevice;
    std::optional<IOSDevice> currentIosDevice;
    LowEndDevices lowendDevices;

    // Display-only mirrors.
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = false;
    bool ShowNativeBanner = false;
    bool ShowStatic = false;
    bool ShowInterstitial = false;
    bool ShowRewarded = false;
    bool ShowRewardedInterstitial = false;
    bool showAppOpenAd = false;

    // The defaults are instantiated as soon as the manager exists, so that the analytics
    // manager can publish them as the default of its "Device_Settings" remote entry.
    void Awake() override;

    // Called once by AdController::StartAdController. A bad JSON is logged and skipped: the
    // switches keep their start values and the ad start-up goes on.
    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& s);
    void ApplyAllAdsSettings();
    void ShowReadOnlyProperties();
    static std::string GetAndroidOSName(const AndroidDevice& device);
    static std::string GetIOSOSName(const IOSDevice& device);
    // Not called at start-up: marks the device low-end when its model is on the list.
    void ApplyDeviceModelSettings(const std::string& json);
    void ApplyLowMemorySettings();
    std::string SaveJson(const DeviceSettings& settings) const { return AdsSettings::SaveJson(settings); }
    void GetJsonText(const std::string& json) const;

    bool applied() const { return applied_; }

    // The device facts of this run: what the app handed over, with the services settings'
    // "device" overrides on top.
    static void SetDeviceFacts(const AdDeviceFacts& facts);
    static AdDeviceFacts CurrentDeviceFacts();

    std::string TypeName() const override { return "DeviceSettingsManager"; }

private:
    void EnsureAdsSettings();
    bool CheckRule(const std::string& name, const DeviceHardwareSettings& hw, const AdDeviceFacts& facts);
    bool applied_ = false;
};

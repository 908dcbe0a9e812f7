/*
 * Supplies the built-in device ad rules and low-end model list, and packs both into a template
 * whose instances carry them. DefaultTemplate calls the two default functions when it is
 * instantiated, so each instance fills its own copy.
 */
#include "adlayer/AdsSettings.h"

#include "adlayer/DeviceSettingsJson.h"
#include "engine/Log.h"
#include "engine/Object.h"

DeviceSettings AdsSettings::DefaultDeviceSettings() {
    DeviceSettings s;
    s.platform = DeviceType::Android;

    DeviceHardwareSettings hw;
    hw.threshold_SystemMemory = 2048;
    hw.onLowMemorySettings = DeviceLowMemorySettings{true, false};
    hw.threshold_GraphicsMemory = 512;
    hw.onlowGraphicsMemorySettings = DeviceLowMemorySettings{true, false};
    // The same value a parsed rule gets when its JSON names no outer battery threshold.
    hw.threshold_BatteryLevel = DeviceSettingsJson::DefaultOuterBatteryThreshold;
    hw.onLowBatterySettings = DeviceLowMemorySettings{false, true};
    s.androidSettings.push_back(AndroidDevice{AndroidOS::Any, hw});
    s.iosSettings.push_back(IOSDevice{IOSOS::Any, hw});

    AdsControl all;   // everything on, the start values
    s.allDevicesSettings = all;

    AdsControl lowEnd;
    lowEnd.AdDelay = 30;
    lowEnd.native = false;
    lowEnd.adaptiveBanner = false;
    lowEnd.RewardedInterstitialAd = false;
    lowEnd.ApplovinAppOpenAd = false;
    lowEnd.AdmobAppOpenAd = false;
    s.lowEndDeviceSettings = lowEnd;

    // Copied after lowEnd is complete, so its switched-off formats stay off here too. With static
    // and interstitial ads also off, only `banner` and `RewardedAd` remain on, and the delay goes
    // from 30 to 60.
    AdsControl limited = lowEnd;
    limited.AdDelay = 60;
    limited.staticAd = false;
    limited.interstitialAd = false;
    s.limitadsettings = limited;

    AdsControl lowMemory = lowEnd;
    s.lowMemorySettings = lowMemory;
    return s;
}

LowEndDevicesRoot AdsSettings::DefaultLowEndDevices() { return LowEndDevicesRoot{{"SM-J200", "SM-G532", "Redmi 6A", "moto e5"}}; }

Template AdsSettings::DefaultTemplate() {
    // Captures nothing, so the template can be kept and instantiated at any later time.
    return Template{"AdsSettings", [](Object& root) {
                        auto* s = root.AddComponent<AdsSettings>();
                        s->deviceSettings = DefaultDeviceSettings();
                        s->lowEndDevices = DefaultLowEndDevices();
                    }};
}

std::string AdsSettings::SaveJson(const DeviceSettings& settings) {
    std::string json = DeviceSettingsJson::Write(settings);
    Log::Info("Json String: " + json + "\n ============= Json Ends here ==============");
    return json;
}

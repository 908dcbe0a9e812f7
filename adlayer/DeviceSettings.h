#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The device ad rules: plain records, also the JSON value "Device_Settings" (DeviceSettingsJson).

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0, Android_5_0 = 1, Android_5_1 = 2, Android_6_0 = 3, Android_7_0 = 4, Android_7_1 = 5,
    Android_8_0 = 6, Android_8_1 = 7, Android_9_0 = 8, Android_10 = 9, Android_11 = 10, Android_12 = 11
};
enum class IOSOS { Any = 0, IOS_11 = 1, IOS_12 = 2, IOS_13 = 3, IOS_14 = 4, IOS_15 = 5, IOS_16 = 6 };

// One set of ad switches. firstAppOpenAdSession and showAppOpenAfterEveryAd are carried, never applied.
struct AdsControl {
    std::int32_t AdDelay = 1;
    std::int32_t firstAppOpenAdSession = 2;
    bool showAppOpenAfterEveryAd = false;
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool ApplovinAppOpenAd = true;
    bool AdmobAppOpenAd = true;
    bool operator==(const AdsControl&) const = default;
};

// What to switch on when a threshold is hit.
struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
    bool operator==(const DeviceLowMemorySettings&) const = default;
};

// Thresholds are at-most comparisons: a reading equal to the threshold counts as low.
struct DeviceHardwareSettings {
    std::int32_t threshold_SystemMemory = 2048;   // megabytes
    std::optional<DeviceLowMemorySettings> onLowMemorySettings;
    std::int32_t threshold_GraphicsMemory = 512;  // megabytes
    std::optional<DeviceLowMemorySettings> onlowGraphicsMemorySettings;
    std::int32_t threshold_BatteryLevel = 0;      // percent
    std::optional<DeviceLowMemorySettings> onLowBatterySettings;
    bool operator==(const DeviceHardwareSettings&) const = default;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    std::optional<DeviceHardwareSettings> deviceHardware;   // a rule without one is skipped
    bool operator==(const AndroidDevice&) const = default;
};

struct IOSDevice {
    IOSOS os = IOSOS::Any;
    std::optional<DeviceHardwareSettings> deviceHardware;
    bool operator==(const IOSDevice&) const = default;
};

// An absent switch set is not applied: the switches keep what they hold.
struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    std::optional<AdsControl> allDevicesSettings;
    std::optional<AdsControl> lowEndDeviceSettings;
    std::optional<AdsControl> limitadsettings;
    std::optional<AdsControl> lowMemorySettings;
    bool operator==(const DeviceSettings&) const = default;
};

struct LowEndDevicesRoot {
    std::vector<std::string> Devices;   // device-model names
};
using LowEndDevices = LowEndDevicesRoot;   // its JSON form is the same list

const char* DeviceTypeName(DeviceType t);
const char* AndroidOSName(AndroidOS os);
const char* IOSOSName(IOSOS os);

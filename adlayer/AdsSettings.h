#pragma once
#include "adlayer/DeviceSettings.h"
#include "engine/Component.h"
#include "engine/Template.h"

// The authored defaults of the device ad rules and the low-end model list.
class AdsSettings : public Component {
public:
    DeviceSettings deviceSettings;
    LowEndDevicesRoot lowEndDevices;

    // The game's authored rules: one rule for any version. Low memory or low graphics memory
    // marks a device low-end, a low (or unknown) battery limits ads; only a device that is
    // both ends on the limited set (see DeviceSettingsManager).
    static DeviceSettings DefaultDeviceSettings();
    static LowEndDevicesRoot DefaultLowEndDevices();
    // The template DeviceSettingsManager instantiates: an "AdsSettings" object with the defaults.
    static Template DefaultTemplate();

    // The JSON form of `settings`, logged for authoring.
    static std::string SaveJson(const DeviceSettings& settings);

    std::string TypeName() const override { return "AdsSettings"; }
};

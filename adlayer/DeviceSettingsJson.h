#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "adlayer/DeviceSettings.h"

// The JSON form of the device rules (the remote value "Device_Settings" and the authored
// default) and of the low-end model list ("LowEndDevices"). Objects keyed by field name in
// declaration order; enums as their value names (a decimal number, or a text of digits, is
// read too). Missing keys keep the record's defaults; unknown keys are ignored.
class DeviceSettingsJson {
public:
    struct Parsed {
        std::optional<DeviceSettings> settings;   // empty: nothing to apply
        std::string error;                        // why, when there is one (never quotes the text)
    };
    // Empty or null text parses to nothing without an error; a bad document, an unknown
    // "platform" or "os" name, or a wrong value type fails as a whole.
    static Parsed Parse(const std::string& text);
    static std::string Write(const DeviceSettings& settings);

    struct ParsedModels {
        std::optional<LowEndDevices> devices;
        std::string error;
    };
    static ParsedModels ParseLowEndDevices(const std::string& text);
    static std::string WriteLowEndDevices(const LowEndDevicesRoot& devices);

    static constexpr size_t MaxBytes = 64 * 1024;
    static constexpr int MaxDepth = 16;
    static constexpr int DefaultOuterBatteryThreshold = 20;   // a rule's "threshold_BatteryLevel" when absent
};

#pragma once
#include <string>

// What the device ad rules look at. The app reads them from the platform at start and hands
// them to DeviceSettingsManager::SetDeviceFacts; the services settings ("device" in
// services.json) override single readings. Unknown readings are -1.
struct AdDeviceFacts {
    int memoryMb = -1;           // total system memory
    int graphicsMemoryMb = -1;   // video memory
    int batteryPercent = -1;     // 0..100; -1 unknown (counts as low)
    std::string osDescription;   // matched against "Android OS 10" and the like
    std::string model;           // matched against the low-end model list
};

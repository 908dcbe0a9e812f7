// The device ad rules ("Device_Settings") and the low-end model list ("LowEndDevices").
#include "FuzzTarget.h"

#include <string>

#include "adlayer/DeviceSettingsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(AsText(data, size));
    auto parsed = DeviceSettingsJson::Parse(text);
    DeviceSettingsJson::ParseLowEndDevices(text);
    (void)parsed;
    return 0;
}

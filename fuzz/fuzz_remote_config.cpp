// The remote configuration document, and every value read the ways the game reads them:
// as numbers, booleans and the device rules' JSON.
#include "FuzzTarget.h"

#include "adlayer/DeviceSettingsJson.h"
#include "engine/Log.h"
#include "services/analytics/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    auto parsed = RemoteConfigFile::Parse(AsText(data, size), "fuzz");
    for (auto& [key, value] : parsed.values) {
        (void)value.AsDouble();
        (void)value.AsBool();
        DeviceSettingsJson::Parse(value.AsString());
        DeviceSettingsJson::ParseLowEndDevices(value.AsString());
    }
    Log::ClearLines();
    return 0;
}

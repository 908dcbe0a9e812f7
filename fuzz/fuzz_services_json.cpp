// services.json in the data folder.
#include "FuzzTarget.h"

#include <string>

#include "engine/Log.h"
#include "services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs SetEcho(false) once, when the static is first initialised, and
    // later inputs skip it.
    static bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    ServiceSettings::FromText(std::string(AsText(data, size)), "services.json");
    Log::ClearLines();
    return 0;
}

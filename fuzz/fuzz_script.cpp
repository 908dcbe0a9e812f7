// An automation script (--script), through the runner's public loader.
#include "FuzzTarget.h"

#include <string>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptRunner runner;
    std::string error;
    runner.LoadText(std::string(AsText(data, size)), "fuzz.txt", error);
    return 0;
}

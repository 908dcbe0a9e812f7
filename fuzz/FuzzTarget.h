#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Each fuzz target defines this one function (the libFuzzer entry point). Built with clang
// and CLASSACT_LIBFUZZER it is driven by libFuzzer; otherwise by FuzzMain.cpp, which replays
// files and can mutate them in a plain loop.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

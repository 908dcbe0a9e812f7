#pragma once
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
// Mesa's software GL driver keeps a few allocations for the life of the process. Keeping
// it loaded (never unloaded with the context) lets the leak checker name it, so that
// tools/lsan-suppressions.txt can tell it to ignore it; everything of ours is still checked.
inline void PinGlDriver() {
    for (const char* lib : {"libLLVM-15.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    // llvmpipe's worker threads (one per core) leave a garbage dynamic-TLS record on the main
    // thread now and then, and the leak checker's scan at exit faults on it ("Tracer caught
    // signal 11"). With no workers the driver draws on the calling thread, and the scan is
    // sound; the pictures are the same.
    setenv("LP_NUM_THREADS", "0", 0);
}
#else
inline void PinGlDriver() {}
#endif

// The offscreen video and dummy audio drivers, also when the test binary is run by hand
// (CTest sets the same).
inline void UseTestDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PinGlDriver();
}

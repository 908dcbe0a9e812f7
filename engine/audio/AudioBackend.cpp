/*
 * Holds the single installed backend and a counter raised by every Install, so callers can tell
 * when voice ids belong to an earlier one.
 */
#include "engine/audio/AudioBackend.h"

namespace {
std::shared_ptr<AudioBackend>& Installed() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}
uint64_t gGeneration = 1;
}  // namespace

void AudioBackend::Install(std::shared_ptr<AudioBackend> backend) {
    Installed() = std::move(backend);
    ++gGeneration;
}

AudioBackend* AudioBackend::Current() { return Installed().get(); }

uint64_t AudioBackend::generation() { return gGeneration; }

/*
 * Sends the listener's volume to the backend, but only when it or the installed backend has
 * changed since the last push.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"

void AudioListener::OnEnable() { pushed_ = -1; }

void AudioListener::Update() {
    AudioBackend* b = AudioBackend::Current();
    if (!b || (volume == pushed_ && generation_ == AudioBackend::generation())) return;
    b->SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
    // Stores the unclamped value, so a volume of 1.5 is not sent again every frame.
    pushed_ = volume;
    generation_ = AudioBackend::generation();
}

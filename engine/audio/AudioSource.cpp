/*
 * Plays one main voice and any number of overlapping one-shots, keeping their timing by its own
 * clock so that state stays correct without a backend. Play and PlayOneShot create a Voice and
 * hand it to Start; Pause and UnPause adjust its timestamps. Update first prunes ended voices,
 * then restarts the rest on a newly installed backend or sends volume changes. A voice id is used
 * only while its generation matches the current one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace {
double Now() { return Time::unscaledTime; }
}  // namespace

// A paused voice measures up to pausedAt, so its position stands still while the clock runs on.
double AudioSource::Elapsed(const Voice& v) const { return v.paused ? v.pausedAt - v.startedAt : Now() - v.startedAt; }

bool AudioSource::Ended(const Voice& v) const {
    if (!v.clip) return true;
    // A loop never ends by time; only one of zero length counts as ended, since it has nothing to
    // repeat.
    if (v.loop) return v.clip->length() <= 0;
    return Elapsed(v) >= v.clip->length() - kTimeEpsilon;
}

float AudioSource::EffectiveVolume(const Voice& v) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(v.volumeScale, 0.0f, 1.0f);
}

void AudioSource::Start(Voice& v) {
    v.id = 0;
    v.generation = AudioBackend::generation();
    if (AudioBackend* b = AudioBackend::Current()) {
        // About zero for a new voice, but the current position when Update restarts one on another
        // backend: 5 seconds into a 2 second loop starts at 1. The length test keeps fmod from
        // dividing by zero.
        float offset = static_cast<float>(Elapsed(v));
        if (v.loop && v.clip->length() > 0) offset = std::fmod(offset, v.clip->length());
        v.id = b->PlayVoice(v.clip, EffectiveVolume(v), v.loop, offset);
        // A voice restarted while paused must be held at once, or it would sound while its
        // position stands still.
        if (v.id && v.paused) b->SetVoicePaused(v.id, true);
    }
}

void AudioSource::Silence(Voice& v) {
    AudioBackend* b = AudioBackend::Current();
    // After another backend is installed, the old id could name an unrelated voice there, so it is
    // just dropped.
    if (b && v.id && v.generation == AudioBackend::generation()) b->StopVoice(v.id);
    v.id = 0;
}

void AudioSource::Play() {
    if (!clip) {
        std::string where = gameObject() ? gameObject()->Path() : std::string("?");
        Log::WarnOnce("audio-noclip:" + where, "AudioSource on '" + where + "': Play() without a clip; set clip");
        return;
    }
    if (main_) Silence(*main_);
    // The loop flag is copied into the voice, so changing it later takes effect at the next Play.
    main_ = Voice{clip, 1, loop, Now(), 0, false, 0, 0};
    Start(*main_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        std::string where = gameObject() ? gameObject()->Path() : std::string("?");
        Log::WarnOnce("audio-noshot:" + where, "AudioSource on '" + where + "': PlayOneShot without a clip");
        return;
    }
    // Clearing ended shots here keeps the list short even when many are fired between updates.
    Prune();
    shots_.push_back(Voice{oneShot, volumeScale, false, Now(), 0, false, 0, 0});
    Start(shots_.back());
}

void AudioSource::Pause() {
    AudioBackend* b = AudioBackend::Current();
    auto pause = [&](Voice& v) {
        // A second Pause must not move pausedAt, or the time spent paused would count as played.
        if (v.paused || Ended(v)) return;
        v.pausedAt = Now();
        v.paused = true;
        if (b && v.id && v.generation == AudioBackend::generation()) b->SetVoicePaused(v.id, true);
    };
    if (main_) pause(*main_);
    for (auto& v : shots_) pause(v);
}

void AudioSource::UnPause() {
    AudioBackend* b = AudioBackend::Current();
    auto resume = [&](Voice& v) {
        if (!v.paused) return;
        // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at
        // 20 gives 18, so 2 seconds remain elapsed.
        v.startedAt += Now() - v.pausedAt;
        v.paused = false;
        if (b && v.id && v.generation == AudioBackend::generation()) b->SetVoicePaused(v.id, false);
    };
    if (main_) resume(*main_);
    for (auto& v : shots_) resume(v);
}

void AudioSource::Stop() {
    if (main_) Silence(*main_);
    main_.reset();
    for (auto& v : shots_) Silence(v);
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    if (main_ && !main_->paused && !Ended(*main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Voice& v) { return !v.paused && !Ended(v); });
}

bool AudioSource::isPaused() const { return main_ && main_->paused && !Ended(*main_); }

float AudioSource::time() const {
    if (!main_ || Ended(*main_)) return 0;
    double t = Elapsed(*main_);
    float len = main_->clip->length();
    // A loop reports its position within the current pass: 5 seconds into a 2 second clip gives 1.
    return static_cast<float>(main_->loop && len > 0 ? std::fmod(t, static_cast<double>(len)) : t);
}

int AudioSource::voiceCount() const {
    int n = main_ && !Ended(*main_) ? 1 : 0;
    return n + oneShotCount();
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(std::count_if(shots_.begin(), shots_.end(), [&](const Voice& v) { return !Ended(v); }));
}

void AudioSource::Prune() {
    if (main_ && Ended(*main_)) {
        // Silence comes before the reset, which discards the id needed to stop the voice.
        Silence(*main_);
        main_.reset();
    }
    for (auto& v : shots_)
        if (Ended(v)) Silence(v);
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](const Voice& v) { return Ended(v); }), shots_.end());
}

void AudioSource::Update() {
    // Must precede the sync below, or a voice that has already ended could be started again on a
    // new backend.
    Prune();
    AudioBackend* b = AudioBackend::Current();
    if (!b) return;
    uint64_t gen = AudioBackend::generation();
    // Worked out once, before the pushed values are updated, so that every voice gets the change.
    bool volumeChanged = volume != pushedVolume_ || mute != pushedMute_;
    auto sync = [&](Voice& v) {
        // A backend installed since the voice started picks it up where it is.
        if (v.generation != gen) Start(v);
        else if (volumeChanged && v.id) b->SetVoiceVolume(v.id, EffectiveVolume(v));
    };
    if (main_) sync(*main_);
    for (auto& v : shots_) sync(v);
    pushedVolume_ = volume;
    pushedMute_ = mute;
}

void AudioSource::OnEnable() {
    // Testing clip here avoids Play's warning for a source that has none yet.
    if (playOnAwake && clip) Play();
}

// Stop discards the voices, so enabling again does not resume them.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

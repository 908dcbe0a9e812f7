/*
 * Static calls find the registered instance, check the stored switch and then use one of its two
 * audio sources. Awake settles which instance is registered before Start begins the menu music.
 */
#include "game/SoundManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "game/Settings.h"

void SoundManager::Awake() {
    SoundManager* registered = instance.get();
    // The first instance keeps the registration, so music already playing is not cut off by a
    // scene that brings another one.
    if (registered && registered != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = Ref<SoundManager>(this);
    Object::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    if (instance.get() != this) return;
    // Recorded even while music is off, so switching it on later in the settings has a clip to
    // play.
    musicAudioClip = menuMusic;
    PlayMusic(menuMusic);
}

void SoundManager::PlayMusic(const AudioClipPtr& clip) {
    SoundManager* s = instance.get();
    if (!s || !Settings::isMusic()) return;
    AudioSource* src = s->musicAudioSource.get();
    if (!src) return;
    src->loop = true;
    src->clip = clip;
    if (clip) src->Play();
}

void SoundManager::StopMusic() {
    SoundManager* s = instance.get();
    if (!s) return;
    if (AudioSource* src = s->musicAudioSource.get()) src->Stop();
}

void SoundManager::PlaySfx(const AudioClipPtr& clip) {
    SoundManager* s = instance.get();
    if (!s || !clip || !Settings::isSfx()) return;
    if (AudioSource* src = s->sfxAudioSource.get()) src->PlayOneShot(clip);
}

void SoundManager::PlayButtonClick() {
    // Logged before the checks, so a click leaves a trace even when sound is off.
    Log::Info("ButtonClick");
    SoundManager* s = instance.get();
    if (s && s->buttonclick) PlaySfx(s->buttonclick);
}

void SoundManager::PlayBell() {
    SoundManager* s = instance.get();
    if (s && s->bellAudioClip) PlaySfx(s->bellAudioClip);
}

/*
 * Schedules a single delayed scene load, linked to this component.
 */
#include "game/Splash.h"

#include "engine/SceneManager.h"
#include "engine/tween/Tween.h"

void Splash::Start() {
    Tween::DelayedCall(duration, [] { SceneManager::LoadScene(1); }, false, TweenLink(this));
}

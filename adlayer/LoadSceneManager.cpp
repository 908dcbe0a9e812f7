/*
 * Starts one delayed call, tied to this component, that loads the next scene.
 */
#include "adlayer/LoadSceneManager.h"

#include "engine/SceneManager.h"
#include "engine/tween/Tween.h"

void LoadSceneManager::Start() {
    std::string name = sceneName;
    Tween::DelayedCall(delay, [name] { SceneManager::LoadScene(name); }, false, TweenLink(this));
}

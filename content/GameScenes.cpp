#include "content/GameScenes.h"

#include "engine/Object.h"
#include "engine/SceneManager.h"

void RegisterGameScenes() {
    SceneManager::Register("Splash", [](Scene&) { Object::Create("Splash"); });
    SceneManager::Register("Game", [](Scene&) { Object::Create("Game"); });
}

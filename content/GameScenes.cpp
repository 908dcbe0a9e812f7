/*
 * Binds each scene's name to its builder; the order of calls sets the index.
 */
#include "content/GameScenes.h"

#include "content/GameScene.h"
#include "content/SplashScene.h"
#include "engine/SceneManager.h"

void RegisterGameScenes() {
    SceneManager::Register("Splash", BuildSplashScene);
    SceneManager::Register("Game", BuildGameScene);
}

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/camera/CameraBrain.h"

// Each engine module hooks its per-frame work into the frame stages here, in the order
// the frame runs them. One line per module.
void Engine::InstallModules() {
    EventSystem::Install(*this);
    RegisterUiTweenAnimationKinds();
    TweenManager::Install(*this);
    CameraBrain::Install(*this);
}

#include "engine/Engine.h"

// Each engine module hooks its per-frame work into the frame stages here, in the order
// the frame runs them. One line per module.
void Engine::InstallModules() {
}

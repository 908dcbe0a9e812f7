#include "app/AutoplayTasks.h"

#include "app/Autoplay.h"

void RegisterTaskBots() {
}

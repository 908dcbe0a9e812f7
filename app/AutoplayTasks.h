#pragma once

// Registers how the bot plays each task kind (one function per task, in AutoplayTasks.cpp).
void RegisterTaskBots();

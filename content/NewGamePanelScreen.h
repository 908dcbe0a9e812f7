#pragma once
#include <vector>

#include "game/LevelSpriteData.h"

class NewGamePanel;
class Object;

// The unlock strip in offer order. Ask the class and sharpen the pencil are playable
// from the first day; the other five are bought in turn, dearer as the days go on.
std::vector<LevelSpriteData> UnlockStripData();

// The end-of-day unlock panel, built as a new child "NewGamePanel" of `parent` (its own
// canvas, sorting order 40; the root stays active and every part starts hidden): the dark
// backdrop with the day-complete title, the paid offer with its new-game button, the price
// card, the coming-soon card, the strip of task pictures with the name of the new task,
// and the continue button, which shows with every offer and the coming-soon card and
// hides while the strip plays.
NewGamePanel* BuildNewGamePanelScreen(Object& parent);

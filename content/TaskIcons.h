#pragma once
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "game/LevelType.h"

// The pictures of the seven task kinds (the unlock strip), drawn in code: a question mark
// for ask the class, a tick on a sheet for mark the box, a hallway for monitor the hall,
// eyes for find the cheater, a pencil for sharpen, a duster on a board for clean the
// board and two fists for break the fight. Each is a rounded tile in the task's colour.
class TaskIcons {
public:
    // A fresh picture, `size` pixels square.
    static std::shared_ptr<Texture2D> Make(LevelType type, int size = 256);
    // The shared picture of a kind (made once per process).
    static Sprite Get(LevelType type);
    // The tile colour of a kind.
    static Color TileColor(LevelType type);
};

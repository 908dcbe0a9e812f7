#pragma once
#include <string>

#include "engine/Prefs.h"
#include "engine/ui/Sprite.h"
#include "game/LevelType.h"

// One entry of the unlock strip: a task kind with its picture, its name, its price and
// whether it is playable without buying it.
struct LevelSpriteData {
    LevelType type = LevelType::AskTheClass;
    Sprite levelSprite;
    std::string levelText;
    bool isUnlockedByDefault = false;
    int price = 0;

    // "GameUnlocked" + the kind's name, e.g. "GameUnlockedMarkTheBox".
    std::string UnlockKey() const { return "GameUnlocked" + std::string(LevelTypeName(type)); }
    // A stored 1 unlocks; anything else falls back to the default.
    bool IsUnlocked() const { return Prefs::GetInt(UnlockKey(), 0) == 1 || isUnlockedByDefault; }
    void SetIsUnlocked(bool value) const { Prefs::SetInt(UnlockKey(), value ? 1 : 0); }
};

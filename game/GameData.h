#pragma once
#include "engine/Event.h"
#include "game/CharacterType.h"

// The two player facts every screen reads. Nothing is held in memory: every access
// reads or writes the store.
class GameData {
public:
    static int Cash();                      // "Cash", default 0
    static void SetCash(int value);         // writes, then raises OnCashUpdate
    static CharacterType GetCharacterType();   // "IsCharacterSelected", default -1 (None)
    static void SetCharacterType(CharacterType type);

    static inline Event<> OnCashUpdate;
};

/*
 * Keeps the player's cash and chosen character in Prefs; SetCash raises OnCashUpdate after the
 * write, so listeners read the new amount.
 */
#include "game/GameData.h"

#include "engine/Prefs.h"

int GameData::Cash() { return Prefs::GetInt("Cash", 0); }

void GameData::SetCash(int value) {
    Prefs::SetInt("Cash", value);
    OnCashUpdate.Invoke();
}

CharacterType GameData::GetCharacterType() {
    return static_cast<CharacterType>(Prefs::GetInt("IsCharacterSelected", -1));
}

void GameData::SetCharacterType(CharacterType type) { Prefs::SetInt("IsCharacterSelected", static_cast<int>(type)); }

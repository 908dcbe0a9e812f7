#pragma once

// The chosen teacher; stored under "IsCharacterSelected".
enum class CharacterType : int { None = -1, Male = 0, Female = 1 };

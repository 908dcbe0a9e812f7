/*
 * The callback looks up the manager and level at each call, so the section follows level changes
 * after one registration.
 */
#include "app/LevelDumpSection.h"

#include <nlohmann/json.hpp>

#include "engine/StateDump.h"
#include "game/GameManager.h"
#include "game/Level.h"

void AddLevelDumpSection() {
    StateDump::AddSection("level", [] {
        GameManager* gm = GameManager::Instance.get();
        Level* level = gm ? gm->currentLevel.get() : nullptr;
        return level ? level->Describe() : nlohmann::json(nullptr);
    });
}

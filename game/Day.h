#pragma once
#include <string>
#include <vector>

#include "engine/Template.h"
#include "game/LevelType.h"
#include "game/LevelValues.h"

// One class offered on a day.
struct SubjectData {
    std::string name;
    int roomPrefabIndex = 0;   // into GameManager::roomPrefabs
    int minPay = 10;
    int maxPay = 20;
    bool onAd = false;         // taken through a rewarded ad when the remote flag allows
};

// A level template together with the task kind it builds, so the kind can be read
// without building the level.
struct LevelTemplate {
    LevelType type = LevelType::AskTheClass;
    Template build;
};

// One level slot of a day.
struct LevelData {
    bool isTutorial = false;
    LevelTemplate level;
    LevelValuesPtr levelValues;
};

// One school day: the classes offered at its start (may be empty) and its levels in order.
struct Day {
    std::vector<SubjectData> subjectDatas;
    std::vector<LevelData> levelsData;
};

#include "tasks/FindTheCheater/FindTheCheaterTask.h"

#include "tasks/FindTheCheater/FindTheCheaterBot.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelTemplate.h"

TaskDefinition FindTheCheaterTask() {
    TaskDefinition t;
    t.name = "FindTheCheater";
    t.entries = {{"FindTheCheaterLevel", LevelType::FindTheCheater, FindTheCheaterLevelTemplate()}};
    t.parseValues = ParseFindTheCheaterValues;
    t.bot = [](Level& level) { return FindTheCheaterBot::Play(level); };
    return t;
}

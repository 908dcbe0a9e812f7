/*
 * Checks the task list from two sides. One test starts a game, builds the level of each entry in
 * turn and asks its Level component what is still unwired. The other needs no game and compares
 * the list with itself and with FindTask.
 */
#include "game/GameFixture.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "tasks/TaskList.h"

// Every entry of every task builds a level whose authored wiring is complete, and the
// list itself is consistent: one task per schedule name, each with a bot.
class TaskWiringTest : public GameFixture {};

TEST_F(TaskWiringTest, EveryEntryBuildsALevelWithAllItsReferences) {
    StartGame({MakeDay(1)});
    for (const TaskDefinition& task : AllTasks()) {
        for (const TaskDefinition::Entry& entry : task.entries) {
            SCOPED_TRACE(entry.levelName);
            Object* root = Instantiate(entry.build);
            // An ASSERT leaves the whole test, so entries after a failed one go unchecked; the
            // EXPECTs below let the loop carry on.
            ASSERT_NE(root, nullptr);
            Level* level = root->GetComponent<Level>();
            ASSERT_NE(level, nullptr) << "the template has no Level component";
            EXPECT_EQ(level->MissingReferences(), std::vector<std::string>{});
            nlohmann::json d = level->Describe();
            for (const char* key : {"name", "type", "phase"}) EXPECT_TRUE(d.contains(key)) << key;
            Object::Destroy(root);
            Step();
        }
    }
}

TEST(TaskList, NamesAreUniqueAndEveryTaskHasABot) {
    std::set<std::string> names;
    for (const TaskDefinition& task : AllTasks()) {
        EXPECT_TRUE(task.bot) << task.name;
        EXPECT_FALSE(task.entries.empty()) << task.name;
        for (const TaskDefinition::Entry& e : task.entries) {
            // The set outlives both loops, so a name repeated in another task is caught too.
            EXPECT_TRUE(names.insert(e.levelName).second) << e.levelName << " is listed twice";
            // Addresses are compared, so FindTask must return the list's own element, not a copy.
            EXPECT_EQ(FindTask(e.levelName), &task);
        }
    }
    for (const char* kept : {"PracticeLevel", "PracticeBellLevel", "AskTheClassLevel", "SharpenThePencilLevel"})
        EXPECT_TRUE(names.count(kept)) << kept << " must stay a schedule name";
}

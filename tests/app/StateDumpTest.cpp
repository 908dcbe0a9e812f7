/*
 * Builds the state dump from live scenes and checks the JSON that comes out. Two lookups serve the
 * tests: one searches the dumped scene trees for an object by name, the other picks a component of
 * that object by type. Both return pointers into the dump, so the json value must outlive them.
 * The object tests use the script fixture's scene; the level test starts an engine with the game's
 * scenes and registers the "level" section around itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "adlayer/AdLayerStartup.h"
#include "app/LevelDumpSection.h"
#include "content/GameScenes.h"
#include "content/LevelCatalog.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "game/AdsManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "tasks/TaskList.h"

namespace {

// The first object named `name` in the dumped scene trees.
const nlohmann::json* FindIn(const nlohmann::json& dump, const std::string& name) {
    // Held in a std::function so that it can call itself. It goes depth first and tests an object
    // before its children, so when names repeat the outer or earlier one wins.
    std::function<const nlohmann::json*(const nlohmann::json&)> walk = [&](const nlohmann::json& o) -> const nlohmann::json* {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            for (auto& ch : o["children"])
                if (auto* hit = walk(ch)) return hit;
        return nullptr;
    };
    for (auto& scene : dump["scenes"])
        for (auto& root : scene["roots"])
            if (auto* hit = walk(root)) return hit;
    return nullptr;
}

// Null when no component has that type. `object` must have a "components" key, because operator[]
// on a const json cannot add a missing one.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

using StateDumpTree = ScriptFixture;

TEST_F(StateDumpTree, ShowsWhatAPlayerSeesOfEachObject) {
    ASSERT_EQ(Run("tap Canvas/B"), 0) << message;
    // Set after the tap and before Build, so the dump has to read the live colour: green comes out
    // as red 0, green 1, blue 0, alpha 1.
    bar->color = Colors::Green;
    nlohmann::json dump = StateDump::Build();

    const nlohmann::json* countObject = FindIn(dump, "Count");
    ASSERT_TRUE(countObject) << dump.dump();
    const nlohmann::json* label = Component(*countObject, "Text");
    ASSERT_TRUE(label) << countObject->dump();
    EXPECT_EQ((*label)["text"], "A:0 B:1");
    EXPECT_EQ((*label)["enabled"], true);
    EXPECT_EQ((*label)["color"], nlohmann::json({0.0, 0.0, 0.0, 1.0}));

    const nlohmann::json* barImage = Component(*FindIn(dump, "Bar"), "Image");
    ASSERT_TRUE(barImage);
    EXPECT_FLOAT_EQ((*barImage)["fillAmount"].get<float>(), 0.5f);
    EXPECT_EQ((*barImage)["color"], nlohmann::json({0.0, 1.0, 0.0, 1.0}));

    const nlohmann::json* a = FindIn(dump, "A");
    ASSERT_TRUE(a);
    EXPECT_EQ((*Component(*a, "Button"))["interactable"], true);
    ASSERT_TRUE(a->contains("screen")) << a->dump();
    EXPECT_LT((*a)["screen"][0].get<float>(), Screen::width / 2.0f);   // the left button
    EXPECT_EQ((*a)["position"].size(), 3u);

    const nlohmann::json* hidden = FindIn(dump, "Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_EQ((*hidden)["active"], false);
    // An inactive object is still listed, but without a "screen" key, so readers must test for the
    // key first.
    EXPECT_FALSE(hidden->contains("screen"));
}

TEST_F(StateDumpTree, SaysWhenAComponentIsSwitchedOff) {
    // A disabled component stays in the list and reports the flag.
    count->SetEnabled(false);
    nlohmann::json dump = StateDump::Build();
    const nlohmann::json* label = Component(*FindIn(dump, "Count"), "Text");
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["enabled"], false);
}

// The game scene, headless, with a teacher chosen and one practice day.
class StateDumpLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Services::Reset();
        ResetAdLayerRunState();
        AdsManager::interactable = true;
        Settings::openUrl = nullptr;
        engine = std::make_unique<Engine>();
        RegisterTasks();
        RegisterGameScenes();
        AddLevelDumpSection();
    }
    // Prefs close last, so they are still open while the engine goes down.
    void TearDown() override {
        StateDump::RemoveSection("level");
        engine.reset();
        ResetAdLayerRunState();
        Services::Reset();
        Prefs::Close();
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(StateDumpLevel, IsNullUntilALevelRunsThenDescribesIt) {
    EXPECT_TRUE(StateDump::Build()["level"].is_null());

    GameData::SetCharacterType(CharacterType::Male);
    engine->LoadSceneNow(1);
    ASSERT_TRUE(GameManager::Instance);
    Day day;
    day.subjectDatas.push_back({"Class0", 0, 10, 20, false});
    auto practice = LevelCatalog::Find("PracticeLevel");
    ASSERT_TRUE(practice);
    day.levelsData.push_back({false, *practice, nullptr});
    // The days are replaced after the scene has made its GameManager and before any frame runs, so
    // the level starts from this one day.
    GameManager::Instance->days = {day};
    engine->RunFor(0.5);

    nlohmann::json level = StateDump::Build()["level"];
    ASSERT_TRUE(level.is_object()) << level.dump();
    EXPECT_EQ(level["name"], "PracticeLevel");
    EXPECT_EQ(level["phase"], "playing");
    EXPECT_TRUE(level.contains("type"));
}

}  // namespace

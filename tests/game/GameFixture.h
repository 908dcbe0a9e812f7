#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adlayer/AdConstants.h"
#include "adlayer/AdLayerStartup.h"
#include "adlayer/AdController.h"
#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "content/LevelCatalog.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/ClassSelection.h"
#include "game/DayBar.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/NewGamePanel.h"
#include "tasks/Practice/PracticeLevel.h"
#include "tasks/TaskList.h"
#include "game/Settings.h"
#include "game/Transition.h"
#include "services/Services.h"
#include "testsupport/FakeAdNetwork.h"

// The real game scene, headless: a fresh engine and in-memory store per test, the
// schedule made in code, time stepped at 1/60 s.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Services::Reset();
        ResetAdLayerRunState();
        AdsManager::interactable = true;
        Settings::openUrl = nullptr;
        Log::ClearLines();
        engine = std::make_unique<Engine>();
        RegisterTasks();
        RegisterGameScenes();
    }
    void TearDown() override {
        engine.reset();
        ResetAdLayerRunState();
        Services::Reset();
        Prefs::Close();
    }

    // A day of `levels` slots of the named template, offering `classes` classes
    // (pay 10 to 20, rooms 0, 1, ...).
    static Day MakeDay(int levels, int classes = 1, const std::string& levelName = "PracticeLevel") {
        RegisterTasks();
        Day d;
        for (int c = 0; c < classes; ++c) d.subjectDatas.push_back({"Class" + std::to_string(c), c, 10, 20, false});
        auto t = LevelCatalog::Find(levelName);
        EXPECT_TRUE(t) << levelName;
        for (int l = 0; l < levels; ++l) d.levelsData.push_back({false, *t, nullptr});
        return d;
    }

    // Builds the game scene with `days`; its driver starts on the next step.
    void StartGame(std::vector<Day> days, bool step = true) {
        engine->LoadSceneNow(1);
        ASSERT_TRUE(GameManager::Instance);
        gm().days = std::move(days);
        if (step) Step();
    }
    // A teacher already chosen, so the scene goes straight to the day.
    void StartGameAsTeacher(std::vector<Day> days, CharacterType t = CharacterType::Male) {
        GameData::SetCharacterType(t);
        StartGame(std::move(days));
    }

    void Step(int frames = 1) { engine->Run(frames); }
    void Wait(double seconds) { engine->RunFor(seconds); }

    GameManager& gm() { return *GameManager::Instance; }
    PracticeLevel* level() { return gm().currentLevel.As<PracticeLevel>().get(); }

    static void Click(Object* o) {
        ASSERT_TRUE(o);
        Button* b = o->GetComponent<Button>();
        ASSERT_TRUE(b) << o->Path();
        b->Click();
    }
    // Click on a descendant of the current level by path.
    void ClickInLevel(const std::string& path) {
        ASSERT_TRUE(level());
        Click(level()->gameObject()->FindDeep(path));
    }
    static Object* Find(const std::string& path) { return SceneManager::FindObject(path); }
    static bool Active(const std::string& path) {
        Object* o = Find(path);
        return o && o->activeInHierarchy();
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string("(none)"); }

    // Hits `hits` of the practice targets, then ends the level with Done if any are left,
    // and waits for the level-complete panel.
    void FinishGraded(int hits) {
        PracticeLevel* l = level();
        ASSERT_TRUE(l);
        for (int i = 0; i < hits; ++i) l->TargetButton(i);
        if (!l->finished()) l->DoneButton();
        Wait(Level::kPanelDelay + 0.05);
        ASSERT_TRUE(l->LevelCompletePanel && l->LevelCompletePanel->activeInHierarchy());
    }
    // Claims and waits for the next level (or the unlock panel) to be up.
    void ClaimAndWait() {
        ASSERT_TRUE(level());
        level()->ClaimButton();
        Wait(0.7);
    }

    bool TransitionCanvasEnabled() const {
        Transition* t = Transition::instance.get();
        return t && t->canvas && t->canvas->enabled();
    }

    // The ad controller on a scripted network, started, with an interstitial and a rewarded
    // ad loaded and their gaps elapsed.
    FakeAdNetwork* StartAds() {
        auto owned = std::make_unique<FakeAdNetwork>();
        FakeAdNetwork* fake = owned.get();
        Services::InstallAds(std::move(owned));
        Object* o = Object::Create("AdController");
        auto* ac = o->AddComponent<AdController>();
        ac->StartAdController();
        Wait(AdConstants::AdDelayReward + 0.2);
        EXPECT_TRUE(ac->IsInterstitialAdAvailable());
        EXPECT_TRUE(ac->IsRewardedAdAvailable());
        return fake;
    }

    std::unique_ptr<Engine> engine;
};

#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "game/Day.h"
#include "game/LevelType.h"

class Camera;
class Canvas;
class ClassSelection;
class Level;
class NewGamePanel;
class Object;
class Text;

// The driver of the game scene: owns the day schedule, keeps the player's progress in the
// store (never cached), decides what the player sees at scene start, advances level by
// level and day by day, wraps the schedule, asks for the rating prompt on the remote day,
// opens the end-of-day unlock panel and runs the ad-loading countdown.
class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;

    Ref<Camera> mainCam;
    Ref<Object> characterSelection;
    std::vector<Template> studentModelPrefabs;
    std::vector<Day> days;
    Ref<ClassSelection> classSelection;
    Ref<NewGamePanel> newGamePanel;
    Ref<Level> currentLevel;
    std::vector<Template> roomPrefabs;
    Ref<Canvas> adLoadingCanvas;
    Ref<Text> adLoadingCounter;

    // Stored progress; every read and write goes to the store.
    static int DayNum();
    static void SetDayNum(int value);   // also writes LevelNum = -1
    static int LevelNum();
    static void SetLevelNum(int value);
    static int PreviewDayNum();
    static void SetPreviewDayNum(int value);
    static int CurrentSubjectIndex();
    static void SetCurrentSubjectIndex(int value);

    const SubjectData& CurrentSubject() const;
    bool IsTutorial(bool set);
    bool IsEndOfDay();
    LevelType NextLevelType() const;

    void StartNextLevel();
    void StartNextLevelWithoutTransition();
    void CharacterSelected();
    void LevelUnlocked();
    void ShowNewLevelPanel();
    void SettingsButton();
    void ShowAdLoading(std::function<void()> OnLoadingComplete);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartCurrentLevel(bool instant = true);
    void ApplyNextScreenRule(bool instant = true);
    void AdvanceLevel();
    void NormaliseStoredProgress();
    Routine AdLoadingRoutine(std::function<void()> onComplete);
};

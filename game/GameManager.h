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

    // days[DayNum].subjectDatas[CurrentSubjectIndex]; a stand-in class (pay 10 to 20) is
    // returned, and logged, when the schedule has no such class.
    const SubjectData& CurrentSubject() const;
    // With set true: whether the current slot shows tutorial hints. With set false: stops
    // the current slot's hints for the rest of the run; returns false.
    bool IsTutorial(bool set);
    // Whether the current level is the last of its day; sends "Day_<n>_Completed" for n up to 18.
    bool IsEndOfDay();
    // The task kind of the slot after the current one (the day's first while LevelNum is -1).
    LevelType NextLevelType() const;
    // Levels of day `day`, or 0 when the schedule has no such day.
    int LevelCount(int day) const;

    void StartNextLevel();
    void StartNextLevelWithoutTransition();
    void CharacterSelected();
    void LevelUnlocked();
    void ShowNewLevelPanel();
    void SettingsButton();
    void ShowAdLoading(std::function<void()> OnLoadingComplete);
    bool IsShowingAdLoading() const { return adLoadingRunning_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameManager"; }

private:
    void StartCurrentLevel(bool instant = true);
    void ApplyNextScreenRule(bool instant = true);
    // Stores the move to the next slot, and to the next day when this one is over, as one
    // commit; returns whether the day is over. `wrapAlways` also brings a day past the
    // schedule back to 0 when the day goes on.
    bool StoreAdvance(bool wrapAlways);
    void OnDayOver();
    void DestroyCurrentLevel();
    // Brings a stored day or level outside the schedule back into it (logged).
    void NormaliseStoredProgress();
    Routine AdLoadingRoutine(std::function<void()> onComplete);

    bool adLoadingRunning_ = false;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/audio/AudioClip.h"
#include "game/Level.h"
#include "tasks/MarkTheBox/TestSheetData.h"

class AnimatorController;
class MarkTheBoxStudent;
class Object;
class TestPaper;
class Text;
class TweenAnimation;

// What the marking view shows now, for the bot, the state dump and tests. Screen points
// are pointer pixels (origin bottom left).
struct MarkTheBoxView {
    enum class Phase {
        Waiting,    // the start button is up
        HandOver,   // a student is handing a paper over, or it is flying up
        Marking,    // the paper is up: draw in its boxes
        Judged,     // every box is marked; the verdict is showing
        Reacting,   // the paper is back; the student reacts and the queue moves up
        Finished,   // the bell has rung
    };
    Phase phase = Phase::Waiting;
    int sheet = 0;        // currentStudentIndex
    int sheetCount = 0;
    int correctChoices = 0;
    bool startLive = false;
    glm::vec2 startButton{0};
    struct Box {
        std::string path;       // object path, for `mark` and `tap`
        glm::vec2 centre{0};    // pointer pixels
        glm::vec2 size{0};
        std::string label;
        bool deserveTick = false;
        std::string state;      // empty, drawing, pending, classified
        std::string mark;       // "", "tick" or "cross"
        int strokes = 0;
    };
    std::vector<Box> boxes;     // the boxes of the sheet on the paper
    bool paperSettled = false;  // at its marking pose: box points hold still
    std::vector<std::string> hints;   // texts of the hint panels on screen
    std::string banner;         // "perfect", "bad" or ""
};

// The exam-marking task: a queue of students at the teacher's desk, one sheet each. The
// front student hands the paper over, it flies up, the player marks every box with a tick
// or a cross, the paper is judged and flies back, the student reacts and walks off, the
// queue moves up. After the last sheet the bell rings and the panel shows the pay.
class MarkTheBoxLevel : public Level {
public:
    MarkTheBoxLevel() {
        type = LevelType::MarkTheBox;
        RewardCash = 10;
        instant = true;
    }

    Template studentPrefab;
    Ref<Object> studentCheckingPos;
    std::vector<Ref<MarkTheBoxStudent>> students;
    std::vector<TestSheetData> testSheetsData;
    float studentPosGap = 1.0f;
    Ref<Object> studentParent;
    int currentStudentIndex = 0;
    Ref<Object> testPaperStartPos;
    Ref<Object> testPaperEndPos;
    Ref<TestPaper> testPaper;
    Ref<Object> testPaperObj;
    std::shared_ptr<AnimatorController> studentAnimController;
    Ref<Object> hands;
    AudioClipPtr maleHurrayAudioClip;
    AudioClipPtr femaleHurrayAudioClip;
    AudioClipPtr levelCompleteAudioClip;
    AudioClipPtr perfectMarkingAudioClip;
    AudioClipPtr badMarkingAudioClip;
    std::vector<Ref<TweenAnimation>> grades;   // stamps, lowest first; each pops by its "Open" animation
    std::vector<Ref<Object>> tutorialUI;
    int currentTutorialIndex = 0;
    bool canShowPaper = true;
    // The start control (hidden once pressed) and the paper's subject header.
    Ref<Object> startButton;
    Ref<Text> paperTitle;

    void StartLevel() override;
    void SpawnStudents();
    // Bound to the start button: the first hand-over, once.
    void TapToStartButton();
    void StartStudentAction();
    void SetPaper();
    void PaperMarked(bool isGood, bool isHappy, int checkmarkNum, bool single);
    void LevelFinished();
    // Run by the paper after each box's classification: moves the hint panels on.
    void TutorialStep();
    MarkTheBoxStudent* currentStudent() const;

    // The stamp index for a marked paper (clamped into the stamps there are; -1 with none).
    int StampIndex(bool isHappy, int checkmarkNum, bool single) const;
    int lastStamp = -1;   // the stamp played for the last paper

    MarkTheBoxView View() const;
    nlohmann::json Describe() const override;
    std::string Phase() const override;
    std::vector<RequiredRef> RequiredReferences() const override;
    bool finished() const { return finished_; }

    // Timings, seconds of unscaled time.
    static constexpr float kFlyDelay = 1.0f;
    static constexpr float kFlySeconds = 0.6f;
    static constexpr float kBackSeconds = 0.5f;
    static constexpr float kReactSeconds = 2.0f;
    static constexpr float kWalkSeconds = 0.8f;
    static constexpr float kWalkDistance = 3.5f;
    static constexpr float kAfterWalk = 0.3f;
    static constexpr float kQueueSeconds = 0.5f;
    static constexpr float kAfterQueue = 0.5f;

    std::string TypeName() const override { return "MarkTheBoxLevel"; }

private:
    void PaperArrived();
    void ShowHint(int index, bool on);
    void EndTutorial();
    void React(MarkTheBoxStudent* st, bool isHappy);
    bool TutorialRunning() const;

    bool started_ = false;    // the start button has been pressed
    bool paperOut_ = false;   // a sheet is handed over and not yet reported
    bool settled_ = false;    // the paper is at its marking pose
    bool reacting_ = false;   // the reaction sequence runs
    bool finished_ = false;
};

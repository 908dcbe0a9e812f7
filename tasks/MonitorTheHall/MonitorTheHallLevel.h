#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "game/Expression.h"
#include "game/Level.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevelValues.h"
#include "tasks/Shared/HallStudentType.h"

class AnimatorController;
class AudioSource;
class FireExtinguisher;
class HallStudents;
class Image;
class Object;
class ParticleSystem;
class StunGun;
class Text;

// What the hall patrol shows right now, for the autoplay bot, scripts and tests. Screen
// points are pointer pixels (origin bottom left).
struct HallView {
    enum class Phase {
        Waiting,   // the start control is up
        Walking,   // the camera walks or turns
        Judging,   // a normal student's task list is up: let go or principal
        Bully,     // the bully's choices are up
        Stun,      // the stun gun is on
        Spray,     // the extinguisher is on
        Judged,    // the judged student walks off
        Finished,  // the bell has rung
    };
    Phase phase = Phase::Waiting;
    int student = 0;               // currentStudentIndex
    HallStudentType type = HallStudentType::Normal;
    std::vector<std::string> lines;     // the dialog's shown lines
    std::vector<bool> linesGood;        // whether each shown line is on the good card
    int correctChoices = 0;
    // Live controls (empty optional: not on screen or not live).
    bool startLive = false, letGoLive = false, principalLive = false, stunLive = false, sprayLive = false;
    glm::vec2 start{0}, letGo{0}, principal{0}, stun{0}, spray{0};
    bool stunAd = false, sprayAd = false;   // the tool is behind a rewarded ad
    glm::vec2 reticle{0};
    bool targetOnScreen = false;
    glm::vec2 target{0};           // the current student's chest on screen
    float barFill = 0;             // the extinguisher's bar
};

// The hallway patrol: the camera walks down the corridor and stops at each student; the
// player reads a normal student's task list and lets the student go or sends the student
// to the principal; at the end the bully can be sent to the principal, stunned or sprayed
// (the tools behind rewarded ads when the remote flags say so). Graded on the judged
// students: the victim is never judged.
class MonitorTheHallLevel : public Level {
public:
    MonitorTheHallLevel() {
        RewardCash = 10;
        instant = true;
    }

    std::vector<Ref<HallStudents>> students;
    int currentStudentIndex = 0;
    std::shared_ptr<AnimatorController> studentAnimController;
    float speed = 5;                      // camera walk, units per second
    Ref<Object> playerCam;
    Ref<Object> studentTaskDialog;
    Ref<Object> bullyStudentDialog;
    std::vector<Ref<Text>> tasksTexts;
    std::vector<Ref<Image>> tasksBg;
    Ref<Object> normalStudentButtons;
    Ref<Object> bullyStudentButtons;
    Sprite goodTaskBg;
    Sprite badTaskBg;
    Ref<ParticleSystem> correctParticle, wrongParticle;
    int studentsToDecipline = 3;
    Ref<StunGun> stunGun;
    Ref<FireExtinguisher> fireExtinguisher;
    std::vector<TaskData> tasksData;
    Ref<Object> leftRot, rightRot, straightRot;
    AudioClipPtr clickAudioClip, happyAudioClip, sadAudioClip;
    AudioClipPtr maleHurrayAudioClip, femaleHurrayAudioClip;
    AudioClipPtr levelCompleteAudioClip;
    Ref<AudioSource> footStepLoop;
    std::vector<Ref<Object>> sprayAdIcon, sprayIcon, stunAdIcon, stunIcon;
    Ref<Object> startButton;              // the start control

    // The pay's divisor: a hall has this many judged students.
    static constexpr int kPayDivisor = 3;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kBullyStop = 3;         // the camera stops this far short of the bully
    static constexpr float kVictimDelay = 0.4f;

    void StartLevel() override;
    void StartMonitoring();
    void LetGoButton();
    void SendToPrincipleOffice();
    void StunButton();
    void SprayButton();
    void StunComplete();
    void SprayComplete();
    void SpawnStudents();
    void MoveToStudent();
    void NextStudent();
    void CloseUi();
    bool AllCorrect() const;
    void LevelFinished();
    HallStudents* currentStudent() const;

    // Checks a hall's layout against its task lists: every list belongs to a student, the
    // bully is followed by the victim, and the list ends on a student who is not normal.
    // Empty when sound, otherwise what to mend.
    static std::string CheckLayout(const std::vector<HallStudentType>& types, size_t taskLists);
    // The number of students the player judges (all but the victims).
    int JudgedCount() const;

    HallView View() const;
    nlohmann::json Describe() const override;
    std::string Phase() const override;
    std::vector<RequiredRef> RequiredReferences() const override;
    bool finished() const { return finished_; }

    void OnDestroy() override;
    std::string TypeName() const override { return "MonitorTheHallLevel"; }

private:
    void CheckSpeed();
    void FillDialog(const HallStudents& st);
    void Judge(bool right);
    void PlayAt(const Ref<ParticleSystem>& fx, const HallStudents* st);
    void Footsteps(bool on);
    void StartTool(bool stun);
    // The start of a let-go or principal verdict: the click, the choices closed, the student
    // judged; null (nothing done) while the choices are shut or input is frozen.
    HallStudents* TakeVerdict();
    // A tool button: through a rewarded ad when its flag says so, then StartTool.
    void OfferTool(bool stun);
    // The tool's work is done: switch it off, judge the student, on to the next.
    void EndTool(Component* tool);
    void Face(HallStudents* st, Expression e);
    bool ChoiceOpen() const { return choiceOpen_ && !finished_; }

    bool started_ = false;
    bool walking_ = false;
    bool choiceOpen_ = false;
    bool judged_ = false;
    bool finished_ = false;
    bool toolDone_ = false;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "game/Expression.h"
#include "game/Level.h"

class AnimatorController;
class AudioSource;
class CheaterStudent;
class Image;
class LookAroundCam;
class Object;
class Text;

// What the find-the-cheater level shows right now, for the autoplay bot and tests.
// Screen points are pixels (origin bottom left).
struct FindTheCheaterView {
    enum class Phase {
        Intro,      // the class writes; the start button is up
        Watching,   // the exam runs and nobody cheats at the moment
        Cheating,   // a student leans over to a neighbour
        Caught,     // a cheater was just caught and walks out
        Finished,   // the bell has rung
    };
    Phase phase = Phase::Intro;
    int catches = 0;
    int cheatersToCatch = 0;
    float meter = 0;                 // the catch meter, 0..1
    bool startButtonLive = false;
    glm::vec2 startButton{0};
    // The present episode's student, by seat name ("" for none).
    std::string cheater;
    bool cheaterCatchable = false;   // leaning over, on the look ray's layer
    bool watched = false;            // the reticle is on the cheater: the meter fills
    float fieldOfView = 60;
    glm::vec2 reticle{0};
    // The drag (pixels) that turns the view until the reticle sits on the cheater, from
    // where the drag is aiming now; zero when there is none.
    glm::vec2 dragToCheater{0};
    bool viewSettled = true;         // the view has caught up with the drag
};

// The exam-supervision task: the teacher looks around the class by dragging; whoever
// leans over to a neighbour's paper is caught by keeping the reticle on them until the
// meter fills. After the required catches the teacher grades the exam.
class FindTheCheaterLevel : public Level {
public:
    FindTheCheaterLevel() {
        RewardCash = 10;
        instant = true;
    }

    Ref<Object> reticle;
    Ref<Image> cheaterFiller;               // the catch meter, 0..1
    int numberOfCheatersToCatch = 1;
    Ref<Text> taskText;
    Ref<Object> taskBanner;
    Ref<Object> standingCam;                // carries the LookAroundCam
    std::vector<Ref<CheaterStudent>> students;   // not yet caught
    std::shared_ptr<AnimatorController> studentAnimController;
    float minCheatingDelay = 5, maxCheatingDelay = 9;         // seconds between episodes
    float minCheatingDuration = 4, maxCheatingDuration = 5;   // seconds of unwatched cheating
    Ref<Object> gotcha;                     // the catch badge, "scaleup" animation
    Ref<AudioSource> aimLoopAudioSource;
    AudioClipPtr maleHurrayAudioClip;
    AudioClipPtr femaleHurrayAudioClip;
    AudioClipPtr levelCompleteAudioClip;
    AudioClipPtr buzzerAudioClip;           // authored; the task does not play it
    AudioClipPtr whistleAudioClip;
    std::vector<Expression> idleExpressions;
    std::vector<Expression> cheatingExpressions;
    Ref<CheaterStudent> currentCheater;
    float catchFillerSpeed = 0.5f;          // meter units per second of watching
    Ref<Object> startButton;                // the find-cheaters control
    Ref<Object> dragHint;                   // optional: "drag to look", until the first drag
    // Seat anchors of the loaded room the students take, in student order.
    std::vector<std::string> roomSeats;

    void StartLevel() override;
    void SpawnStudents();
    // Bound to the start control; works once.
    void FindCheatersButton();
    // Starts the chain of episodes; later calls do nothing.
    void StartExam();
    void RandomStudentCheat();
    void DoneCheatingUnCaught();
    // One watched frame's worth of meter; a full meter catches the cheater.
    void FillCatchFiller();
    void LevelFinished();

    void HideDragHint();
    float CatchFill() const;
    void SetCatchFill(float fill);
    LookAroundCam* Look() const;
    // A random face of `faces`, or `fallback` when there are none.
    Expression PickFace(const std::vector<Expression>& faces, Expression fallback) const;

    FindTheCheaterView View() const;
    bool finished() const { return finished_; }
    // Episodes started so far (one chain: a new one only after a catch or an uncaught end).
    int episodes() const { return episodes_; }

    static constexpr float kBannerInSeconds = 0.5f;
    static constexpr float kBannerHoldSeconds = 0.2f;
    static constexpr float kBannerOutSeconds = 0.5f;
    static constexpr float kFirstEpisodeDelay = 0.5f;
    static constexpr float kFinishDelay = 1.5f;

    void OnDestroy() override;
    nlohmann::json Describe() const override;
    std::string Phase() const override;
    std::vector<RequiredRef> RequiredReferences() const override;
    std::string TypeName() const override { return "FindTheCheaterLevel"; }

private:
    void PlaceStudentsOnRoomSeats();
    void StopAimLoop();

    bool buttonUsed_ = false;   // the start control was tapped
    bool examStarted_ = false;  // the chain of episodes runs
    bool finished_ = false;
    int episodes_ = 0;
    float fill_ = 0;            // the meter, also without an image
};

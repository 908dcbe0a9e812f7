#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "tasks/AskTheClass/AskTheClassLevelValues.h"
#include "game/Expression.h"
#include "game/Level.h"
#include "game/TaskPointer.h"

class AnimatorController;
class AskTheClassStudent;
class Button;
class Image;
class Object;
class ParticleSystem;
class Text;

// What the ask-the-class level shows right now, for the autoplay bot and tests. Screen
// points are pixels (origin bottom left); the bot still acts by tapping them.
struct AskTheClassView {
    enum class Phase {
        Waiting,    // before the first question: the ask button is up
        Asking,     // the banner is coming in
        Picking,    // hands are up: tap a student
        Answering,  // a student is standing up and speaking
        Marking,    // the answer is out: tap right or wrong
        Feedback,   // the mark is being shown
        Finished,   // the bell has rung
    };
    Phase phase = Phase::Waiting;
    int question = 0;           // index of the current question
    int questionCount = 0;
    int correctChoices = 0;
    std::string questionText;
    bool askButtonLive = false;
    glm::vec2 askButton{0};
    // Students whose hands are up and that a tap at `point` would pick.
    struct Hand {
        int seat = 0;
        glm::vec2 point{0};
    };
    std::vector<Hand> raisedHands;
    // The answer being said, once the bubble is out.
    bool answerShown = false;
    std::string answerText;
    bool answerIsCorrect = false;
    // The live marking controls: the two buttons, or a tutorial hint panel's.
    bool markLive = false;
    bool tutorialHint = false;
    glm::vec2 rightButton{0}, wrongButton{0};
    bool cameraSettled = true;  // the rig is not blending, so the points hold still
};

// The question-and-answer task: ask, let the class raise hands, pick a student, hear the
// answer in a speech bubble, mark it right or wrong. Accepting a correct answer scores;
// rejecting a wrong one lets another student try; a misjudgement loses the question.
class AskTheClassLevel : public Level {
public:
    AskTheClassLevel() {
        RewardCash = 10;
        instant = true;
    }

    std::vector<Ref<AskTheClassStudent>> students;
    std::shared_ptr<AnimatorController> studentAnimController;
    std::vector<Question> questions;
    Ref<Object> askingCamPos;
    int currentQuestion = 0;
    Ref<Object> askTheClassQuestionButton;
    Ref<Object> questionBanner;
    Ref<Text> questionBannerText;
    Ref<Object> questionBannerStartPos;
    Ref<Object> questionBannerEndPos;
    Ref<Button> RightButton;
    Ref<Button> WrongButton;
    Ref<Image> fadeScreenBorder;
    Color rightColor{0.20f, 0.80f, 0.30f, 0.85f};
    Color wrongColor{0.90f, 0.18f, 0.15f, 0.85f};
    Ref<ParticleSystem> smileyParticle;
    Ref<ParticleSystem> questionMarkParticle;
    bool canGiveAnswer = false;
    bool canPickStudent = false;
    Ref<AskTheClassStudent> currentPickedStudent;
    AudioClipPtr questionAppearAudioClip;
    AudioClipPtr correctAnswerAudioClip;
    AudioClipPtr wrongAnswerAudioClip;
    AudioClipPtr kidsClapAudioClip;
    AudioClipPtr maleHurrayAudioClip;
    AudioClipPtr femaleHurrayAudioClip;
    AudioClipPtr levelCompleteAudioClip;
    std::vector<Expression> idleExpressions;
    std::vector<Expression> talkingExpressions;
    std::vector<Expression> correctAnswerExpressions;
    std::vector<Expression> wrongAnswerExpressions;
    Tween talkSeq;
    int tutorialIndex = 0;
    std::vector<Ref<Object>> tutorialUi;
    // The loaded room's seat anchors the students take, in student order; a seat the room
    // lacks keeps the student's authored place.
    std::vector<std::string> roomSeats;
    // At start, askingCamPos keeps its place and heading but takes the tilt and the lens
    // that show every student's hit box between the banner and the bottom of the screen,
    // whatever the seats and the window shape.
    bool fitAskingCamera = true;

    void StartLevel() override;
    // The ask button; also asks every later question.
    void AskTheClassButton();
    // A tapped student with a raised hand.
    void PickStudent(AskTheClassStudent* picked);
    // true: the answer is right; false: it is wrong. Ignored until the bubble is out.
    void MarkingAnswer(bool mark);
    void AskNextQuestion();
    void LevelFinished();
    void HideMarkButtons();
    void PickAnotherStudent();

    // Bound to the on-screen controls: they ignore touches while the ad countdown is up.
    void OnAskButton();
    void OnMarkButton(bool mark);

    // What is on screen now (see AskTheClassView).
    AskTheClassView View() const;
    bool finished() const { return finished_; }

    // Timings, seconds of unscaled time.
    static constexpr float kBannerScaleSeconds = 0.5f;
    static constexpr float kBannerHoldSeconds = 0.2f;
    static constexpr float kBannerMoveSeconds = 0.5f;
    static constexpr float kHandStagger = 0.1f;
    static constexpr float kTalkFaceSeconds = 0.3f;
    static constexpr float kAnswerDelay = 0.5f;
    static constexpr float kBorderSeconds = 0.5f;
    static constexpr float kFeedbackSeconds = 1.0f;
    static constexpr float kButtonShrinkSeconds = 0.4f;
    static constexpr float kButtonPopSeconds = 0.2f;

    void Update() override;
    nlohmann::json Describe() const override;
    std::string Phase() const override;

    std::string TypeName() const override { return "AskTheClassLevel"; }

private:
    // Hands the current question's answers to distinct random students.
    void HandOutAnswers();
    void ShowMarkControls(bool tutorial);
    void FinishQuestion();
    // Seats from the loaded room ("Seat0", "Seat1", ...) when it has them.
    void PlaceStudentsOnRoomSeats();
    void FrameAskingCamera();
    void RouteTap();
    TaskPointer pointer_;   // taps meant for the students
    // The student a tap at this screen point would pick: the nearest with a raised hand
    // under the finger, else the nearest at all; null when none is under it.
    AskTheClassStudent* StudentAt(glm::vec2 screen) const;
    Expression Pick(const std::vector<Expression>& faces, Expression fallback) const;
    void SetFace(AskTheClassStudent* s, const std::vector<Expression>& faces, Expression fallback) const;
    bool TutorialRunning();
    const Question* CurrentQuestion() const;

    bool asking_ = false;     // the banner sequence is running
    bool answering_ = false;  // a student was picked and has not been marked yet
    bool feedback_ = false;   // a mark is being shown
    bool finished_ = false;
    bool tutorialPick_ = false;   // the current pick runs under the tutorial
};

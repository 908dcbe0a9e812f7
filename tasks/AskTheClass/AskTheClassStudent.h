#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "tasks/AskTheClass/AskTheClassLevelValues.h"

class Animator;
class AskTheClassLevel;
class Object;
class StudentModel;
class Text;

// One seat of the ask-the-class task: the student who may hold an answer to the current
// question, raise a hand, stand up to say it in a speech bubble under a close-up camera,
// and react to the teacher's mark.
class AskTheClassStudent : public Component {
public:
    Ref<Object> arrow;            // marker above the head while the hand is up
    Ref<Animator> anim;           // the model's animator, set at level start
    Ref<Object> modelPos;         // where the model is placed
    Answer answer;                // held for the current question
    Ref<AskTheClassLevel> level;  // set when answers are handed out
    Ref<Object> speechBubble;
    Ref<Text> answerText;
    Ref<Object> answerCam;        // close-up shot, live while answering
    bool HandRaised = false;
    Ref<StudentModel> model;

    // Raises a hand (one of two poses) and shows the arrow, unless the answer is empty.
    void RaiseHands();
    // Sits down; with answerGiven the held answer is dropped for this question.
    void Sit(bool answerGiven);
    // Says the answer: the bubble pops in over 0.5 s, then OnAnswer runs (when given).
    void GiveAnswer(std::function<void()> OnAnswer);
    // "Happy" for a right mark, "Sad" for a wrong one, then a sitting pose.
    void ReactToMarking(bool mark);
    // The pick handler: a press landed on this student.
    void OnPointerDown();
    // Raises the hand after `seconds` of unscaled time; a later Sit cancels it.
    void RaiseHandsAfter(float seconds);

    // Where a tap picks this student: its head and raised hand, world space.
    glm::vec3 TapPoint() const;

    static constexpr float kBubbleSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "AskTheClassStudent"; }

private:
    glm::vec3 bubbleScale_{1, 1, 1};   // the bubble's authored scale, restored by every pop-in
};

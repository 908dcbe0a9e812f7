/*
 * Takes one student through a question: hand up, picked by a tap, answer in the bubble, reaction,
 * and back to the seat. HandRaised together with the level's canPickStudent decides whether a tap
 * counts, and the level's PickStudent takes over from there. Sit is the common way back from any
 * of these states. Delayed work is linked to the student and checks that it still exists.
 */
#include "tasks/AskTheClass/AskTheClassStudent.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/AdsManager.h"
#include "tasks/AskTheClass/AskTheClassLevel.h"

namespace {
constexpr const char* kRaiseId = "RaiseHands";
}  // namespace

// The scale must be saved before GiveAnswer first sets it to zero, or the bubble would have no
// size to grow to.
void AskTheClassStudent::Awake() {
    if (Object* b = speechBubble.get()) bubbleScale_ = b->transform.localScale;
}

void AskTheClassStudent::Start() {
    // The arrow bobs for as long as it lives; it is only seen while the hand is up.
    if (Object* a = arrow.get()) {
        float y = a->transform.localPosition.y;
        Tweens::LocalMoveY(a->transform, y + 0.12f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void AskTheClassStudent::RaiseHands() {
    if (answer.answerStatement.empty()) return;
    // A raise still pending when someone else was picked must not lift a hand mid-answer.
    if (AskTheClassLevel* l = level.get(); l && !l->canPickStudent) return;
    if (Animator* a = anim.get()) a->SetInteger("RaiseHand", Random::Range(1, 3));
    if (Object* a = arrow.get()) a->SetActive(true);
    HandRaised = true;
}

// The id lets Sit cancel a raise that is still waiting.
void AskTheClassStudent::RaiseHandsAfter(float seconds) {
    Ref<AskTheClassStudent> self(this);
    Tween::DelayedCall(
        seconds,
        [self] {
            if (AskTheClassStudent* s = self.get()) s->RaiseHands();
        },
        true, TweenLink(this))
        .SetId(kRaiseId);
}

// The pending raise goes first, or it could lift the hand of a student who has just sat down. With
// answerGiven the answer is emptied, so RaiseHands then returns early; without it the student can
// offer the same answer again.
void AskTheClassStudent::Sit(bool answerGiven) {
    Tweens::Kill(TweenLink(this), kRaiseId);
    if (Animator* a = anim.get()) {
        a->SetInteger("RaiseHand", 0);
        a->SetFloat("SitIdle", static_cast<float>(Random::Range(1, 4)));
        a->SetBool("StandIdle", false);
    }
    if (Object* c = answerCam.get()) c->SetActive(false);
    if (Object* b = speechBubble.get()) b->SetActive(false);
    if (Object* a = arrow.get()) a->SetActive(false);
    HandRaised = false;
    if (answerGiven) answer = Answer{};
}

void AskTheClassStudent::GiveAnswer(std::function<void()> OnAnswer) {
    if (Text* t = answerText.get()) t->text = answer.answerStatement;
    Object* b = speechBubble.get();
    // With no bubble to wait for, the callback runs at once, so the caller is not left waiting.
    if (!b) {
        if (OnAnswer) OnAnswer();
        return;
    }
    Tweens::Kill(TweenLink(b));
    b->transform.localScale = glm::vec3(0);
    b->SetActive(true);
    Ref<AskTheClassStudent> self(this);
    Tweens::Scale(b->transform, bubbleScale_, kBubbleSeconds)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetOwner(TweenLink(this))
        .OnComplete([self, OnAnswer] {
            if (self && OnAnswer) OnAnswer();
        });
}

void AskTheClassStudent::ReactToMarking(bool mark) {
    if (Animator* a = anim.get()) {
        a->SetTrigger(mark ? "Happy" : "Sad");
        a->SetFloat("SitIdle", static_cast<float>(Random::Range(1, 4)));
    }
}

void AskTheClassStudent::OnPointerDown() {
    AskTheClassLevel* l = level.get();
    // Clearing HandRaised at the end makes a second tap on the same student fail here.
    if (!HandRaised || !l || !l->canPickStudent || !AdsManager::interactable) return;
    l->PickStudent(this);
    if (Animator* a = anim.get()) {
        a->SetFloat("SitIdle", 0);
        a->SetBool("StandIdle", true);
        a->SetInteger("RaiseHand", 0);
    }
    HandRaised = false;
}

glm::vec3 AskTheClassStudent::TapPoint() const {
    // Three quarters up the hit box: the head and the raised hand of a seated student.
    if (auto* box = gameObject()->GetComponent<BoxCollider>())
        return gameObject()->transform.TransformPoint(box->center + glm::vec3(0, box->size.y * 0.25f, 0));
    return gameObject()->transform.TransformPoint({0, 1.1f, 0});
}

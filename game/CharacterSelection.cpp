/*
 * Lets the player pick one of two avatars by tapping and then confirm the pick. Start records a
 * back and a front mark for each avatar, Update casts a tap into the scene and passes the struck
 * avatar to SelectCharacter, and Step does the moving. touchedCharacter carries the current pick
 * from there to Confirm, which stores it and schedules the cheer, the change of face and the
 * hand-over. Start has to run before the first tap, because the marks are zero until then.
 */
#include "game/CharacterSelection.h"

#include <string>

#include "adlayer/FBAnalytics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/Teacher.h"

namespace {
Object* AvatarObject(const Ref<Teacher>& t) { return t ? t->gameObject() : nullptr; }
Animator* AvatarAnimator(const Ref<Teacher>& t) { return t ? t->animator.get() : nullptr; }

// The hit belongs to `avatar` when it struck the avatar's own object or one of its parts.
bool HitIs(Object* hit, Object* avatar) {
    // Climbing the parents lets a hit on a nested part count for the whole avatar. A missing
    // avatar ends the loop at once and matches nothing.
    for (Object* o = hit; o && avatar; o = o->parent())
        if (o == avatar) return true;
    return false;
}
}  // namespace

void CharacterSelection::Start() {
    if (Object* c = cam.get()) c->SetActive(true);
    if (Object* m = AvatarObject(maleTeach)) {
        maleBackPos = m->transform.Position();
        // The front mark lies one forward vector ahead of where the avatar stands. Both marks are
        // taken once, so stepping back and forth any number of times does not make the avatar
        // drift.
        maleFrontPos = maleBackPos + m->transform.Forward();
    }
    if (Object* f = AvatarObject(femaleTeach)) {
        femaleBackPos = f->transform.Position();
        femaleFrontPos = femaleBackPos + f->transform.Forward();
    }
}

void CharacterSelection::Update() {
    // Once confirmed the choice is stored; the avatars stay where they are.
    if (confirmed_ || !Input::GetMouseButtonDown(0)) return;
    // A tap on the confirm button (or any UI) is not a tap on the avatar behind it.
    if (EventSystem::IsPointerOverUI()) return;

    Camera* camera = nullptr;
    // The driver's camera comes first, and the engine's main camera stands in when the driver or
    // its camera is missing.
    if (GameManager* gm = GameManager::Instance.get()) camera = gm->mainCam.get();
    if (!camera) camera = Camera::main();
    if (!camera) {
        Log::WarnOnce("charsel-nocam", "CharacterSelection: no main camera to cast taps through");
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) return;
    Object* struck = hit.gameObject();
    Object* male = AvatarObject(maleTeach);
    Object* female = AvatarObject(femaleTeach);
    if (HitIs(struck, male))
        SelectCharacter(male, AvatarAnimator(maleTeach), maleFrontPos, female, AvatarAnimator(femaleTeach),
                        femaleBackPos);
    else if (HitIs(struck, female))
        SelectCharacter(female, AvatarAnimator(femaleTeach), femaleFrontPos, male, AvatarAnimator(maleTeach),
                        maleBackPos);
}

void CharacterSelection::Step(Object* avatar, Animator* anim, glm::vec3 to, const char* flag) {
    if (!avatar) return;
    Ref<Animator> a(anim);
    // A step still under way gives way to the new one, and its flag comes down with it.
    Tweens::Kill(TweenLink(avatar));
    if (a) {
        // Both flags are lowered because Step does not know which of them the interrupted move had
        // raised.
        a->SetBool("Forward", false);
        a->SetBool("Backward", false);
    }
    // The callbacks run later, so they capture their own copy of the flag's name instead of the
    // caller's pointer.
    std::string name = flag;
    Tweens::Move(avatar->transform, to, kStepSeconds)
        .OnStart([a, name] {
            if (Animator* an = a.get()) an->SetBool(name, true);
        })
        .OnComplete([a, name] {
            if (Animator* an = a.get()) an->SetBool(name, false);
        });
}

void CharacterSelection::SelectCharacter(Object* newSelection, Animator* newAnim, glm::vec3 select,
                                         Object* otherCharacter, Animator* oldAnim, glm::vec3 unSelect) {
    SoundManager::PlayButtonClick();
    if (!newSelection) return;
    // On the first pick the other avatar is still at its back mark, so only the tapped one moves.
    // The confirm button appears here and stays for later changes of mind.
    if (!touchedCharacter) {
        Step(newSelection, newAnim, select, "Forward");
        touchedCharacter = Ref<Object>(newSelection);
        if (Object* b = confirmButton.get()) b->SetActive(true);
        return;
    }
    // Tapping the avatar that is already in front only plays the click.
    if (touchedCharacter.get() == newSelection) return;
    Step(newSelection, newAnim, select, "Forward");
    Step(otherCharacter, oldAnim, unSelect, "Backward");
    touchedCharacter = Ref<Object>(newSelection);
}

void CharacterSelection::Confirm() {
    if (confirmed_) return;
    Object* chosen = touchedCharacter.get();
    if (!chosen) {
        Log::Warning("CharacterSelection: confirm pressed before a teacher was tapped; ignored");
        return;
    }
    // Set before the effects below, so a second press returns at the top and Update takes no more
    // taps.
    confirmed_ = true;
    SoundManager::PlaySfx(confirmAudioClip);
    if (Object* b = confirmButton.get())
        if (Button* button = b->GetComponent<Button>()) button->interactable = false;

    // Anything other than the male avatar counts as female, which holds because SelectCharacter is
    // given only these two from Update.
    bool male = chosen == AvatarObject(maleTeach);
    Ref<Teacher> teacher = male ? maleTeach : femaleTeach;
    GameData::SetCharacterType(male ? CharacterType::Male : CharacterType::Female);
    std::string eventName = male ? "Male_Teacher_Confirmed" : "FeMale_Teacher_Confirmed";
    AudioClipPtr cheer = male ? maleHurrayAudioClip : femaleHurrayAudioClip;

    if (Animator* a = AvatarAnimator(teacher)) a->SetTrigger("Happy");
    TweenLink owner(this);
    // The three delayed calls run on one clock from the press: the cheer at 0.9 s, the happy face
    // at 1.0 s and the hand-over at 1.5 s. All are owned by this component.
    Tweens::DelayedCall(kCheerDelay, [cheer] { SoundManager::PlaySfx(cheer); }, false, owner);
    FBAnalytics::CustomEvent(eventName);
    Tweens::DelayedCall(
        kHandOverDelay,
        [] {
            if (GameManager* gm = GameManager::Instance.get()) gm->CharacterSelected();
        },
        false, owner);
    // The shocked face shows at once and gives way to the happy one a second later.
    if (Teacher* t = teacher.get()) t->SetExpression(Expression::Shocked);
    Tweens::DelayedCall(
        kHappyFaceDelay,
        [teacher] {
            if (Teacher* t = teacher.get()) t->SetExpression(Expression::Happy);
        },
        false, owner);
}

#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

class Animator;
class Object;
class Teacher;

// The teacher choice of a fresh install: a tap on an avatar steps it forward (and the
// other back if it was forward) and shows the confirm button; confirming stores the
// choice, cheers and hands over to the driver.
class CharacterSelection : public Component {
public:
    Ref<Object> cam;             // the screen's virtual camera, activated at start
    Ref<Teacher> maleTeach;
    Ref<Teacher> femaleTeach;
    Ref<Object> confirmButton;   // hidden until a teacher is tapped
    glm::vec3 maleBackPos{0}, femaleBackPos{0};
    glm::vec3 maleFrontPos{0}, femaleFrontPos{0};
    Ref<Object> touchedCharacter;   // the avatar stepped forward, none at first
    AudioClipPtr confirmAudioClip;
    AudioClipPtr maleHurrayAudioClip;
    AudioClipPtr femaleHurrayAudioClip;

    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kCheerDelay = 0.9f;
    static constexpr float kHandOverDelay = 1.5f;
    static constexpr float kHappyFaceDelay = 1.0f;

    // Bound to the confirm button.
    void Confirm();
    // Steps `newSelection` forward to `select`; when another avatar was forward, steps
    // `otherCharacter` back to `unSelect` at the same time.
    void SelectCharacter(Object* newSelection, Animator* newAnim, glm::vec3 select, Object* otherCharacter,
                         Animator* oldAnim, glm::vec3 unSelect);
    bool confirmed() const { return confirmed_; }

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "CharacterSelection"; }

private:
    // Moves an avatar over kStepSeconds with `flag` raised on its animator for the move.
    void Step(Object* avatar, Animator* anim, glm::vec3 to, const char* flag);

    bool confirmed_ = false;
};

#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "game/Level.h"
#include "game/TaskPointer.h"
#include "tasks/SharpenThePencil/Pencil.h"
#include "tasks/SharpenThePencil/SharpenPencilLevelState.h"

class AudioSource;
class Object;
class ParticleSystem;
class TweenAnimation;

// The pencil-sharpening task. Holding a finger down carries the current pencil from the
// ready spot into the sharpener and sharpens it; letting go pulls it back out and a banner
// tells how sharp it came out. A perfect pencil is put back and the next one is picked up
// by itself; any other result waits for another press. After the last pencil the
// ready-for-class banner shows, an interstitial may show, and 1 s later the bell rings and
// the game moves on. Ungraded: no panel, no pay.
class SharpenThePencilLevel : public Level {
public:
    Ref<TweenAnimation> sharpner;             // its "Sharp" animations run while sharpening
    Ref<ParticleSystem> sharpnerParticles;    // shavings
    Ref<Object> pickedPencilPos;              // the ready spot
    Ref<Object> sharpeningPencilPos;          // a pencil inside the sharpener
    std::vector<Pencil> pencils;              // in sharpening order; the template fills it
    float pickSpeed = 1;                      // travels per second into and out of the sharpener
    float lengthSpeed = 1;                    // length weight shaved off per second of sharpening
    int currentPencilIndex = 0;
    float lerpVal = 0;                        // travel progress 0..1; while sharpening, the length weight
    SharpenPencilLevelState levelState = SharpenPencilLevelState::Idle;
    static constexpr float MoveDuration = 0.4f;     // seconds of the pick-up and put-back moves
    static constexpr float RotateDuration = 0.35f;  // seconds of the pick-up and put-back turns
    Ref<TweenAnimation> perfect;              // banners, each shown by its "Open" animation
    Ref<TweenAnimation> nearlyThere;
    Ref<TweenAnimation> notSharp;
    Ref<TweenAnimation> readyForClass;
    Ref<AudioSource> sharpnerLoopAudioSource;
    AudioClipPtr notSharpAudioClip;           // not sharp and nearly there
    AudioClipPtr perfectAudioClip;

    // Optional: a "hold to sharpen" prompt, shown while the current pencil waits for a press.
    Ref<Object> holdHint;
    // Parts of the loaded classroom (by name, anywhere under roomPos) that this level's own
    // set replaces, e.g. the room's teacher's desk; hidden when the level starts.
    std::vector<std::string> roomPartsToHide;

    static constexpr float kFinishDelay = 1.0f;        // unscaled seconds from the last put-back to the bell
    static constexpr float kBellFillDuration = 0.5f;   // seconds of each bell-bar fill

    void StartLevel() override;
    void Update() override;
    void OnDestroy() override;

    // The steps of the machine.
    void StartPencilPicking();
    void MovePencilToSharpenPosition();
    void SharpenPencil();
    void StartPencilRemoving();
    void RemovePencilToPickedPosition();
    void HandlePencilRemovedState();
    void PlacePencilDown();
    void LevelFinish();
    void StartPencilGoingToSharpen();
    void SelectNextPencil();

    // pencils[currentPencilIndex], or null once every pencil is done.
    Pencil* CurrentPencil();
    const Pencil* CurrentPencil() const;
    // Blend-shape weights of the current pencil (0 when there is none).
    float LengthWeight() const;
    float NibWeight() const;
    // The current pencil waits for a press to move on.
    bool WaitingForPress() const;

    // What the autoplay bot should do now; it acts through the real input only.
    enum class BotAction {
        Wait,    // touches are not read now (a move is running, or the level is done)
        Hold,    // be pressed: press (on the pencil) if not yet, or keep holding
        LetGo,   // be released
    };
    struct BotHint {
        SharpenPencilLevelState state = SharpenPencilLevelState::Idle;
        BotAction action = BotAction::Wait;
        int pencilIndex = 0;
        int pencilCount = 0;
        bool pencilOnScreen = false;
        glm::vec2 pencilScreenPoint{0, 0};   // pixels, origin bottom left: where to press
        float shaved = 0;                    // length weight, 0..100
        float nib = 0;                       // bluntness: 0 sharp, 50 nearly, 100 blunt
        float secondsInSharpener = 0;        // of the current hold in the sharpener
        // Sharpening, and the nib drawn in the frame just run is sharp: letting go before
        // the next frame gives the perfect verdict.
        bool releaseForPerfect = false;
    };
    BotHint HintForBot() const;
    static constexpr float kBotSharpenSeconds = 0.6f;   // the bot shaves at least this long

    nlohmann::json Describe() const override;
    std::string Phase() const override;

    std::string TypeName() const override { return "SharpenThePencilLevel"; }

private:
    bool Held() const;
    bool Released() const;
    void ShowVerdict(float nibWeight);
    static void Open(const Ref<TweenAnimation>& banner);
    void PlaySharpAnimations(bool play);
    void UpdateHint();
    void FinishAfterDelay();   // LevelFinish after kFinishDelay

    bool started_ = false;
    TaskPointer pointer_;            // the presses meant for the pencil
    float sharpeningTime_ = 0;       // seconds of the current hold in the sharpener
};

/*
 * Drives one pencil at a time through a state machine: Update reads the pointer, runs the step
 * that belongs to levelState, then refreshes the hint. Steps write straight to the pencil's
 * transform and to blend shape 0 of its two meshes, and the nib's weight is later read back as the
 * verdict. lerpVal is shared between travel and shaving, so each step that changes state has to
 * leave it in the unit the next one expects. Pick-up is the exception to the frame-driven steps: a
 * tween callback ends it. WaitingForPress and HintForBot restate the machine's rules for the
 * prompt and the bot, so they must change along with Update.
 */
#include "tasks/SharpenThePencil/SharpenThePencilLevel.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/SoundManager.h"

using State = SharpenPencilLevelState;

namespace {
constexpr const char* kSharpId = "Sharp";
constexpr const char* kOpenId = "Open";
// Nib weights. SharpenPencil writes exactly these values and the verdict compares with ==, so both
// sides must keep using the same constants.
constexpr float kSharp = 0, kNearly = 50, kBlunt = 100;

// Normalised linear interpolation the short way round, t clamped to 0..1.
glm::quat NLerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative picks the shorter arc and keeps the blend away from zero length, which could not be
    // normalised.
    if (glm::dot(a, b) < 0) b = -b;
    glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

// A missing renderer reads as 0, which equals kSharp, so a pencil without a nib mesh counts as
// sharp and is put back instead of blocking the level.
float Weight(const Ref<SkinnedMeshRenderer>& r) {
    const SkinnedMeshRenderer* m = r.get();
    return m ? m->GetBlendShapeWeight(0) : 0;
}
void SetWeight(const Ref<SkinnedMeshRenderer>& r, float w) {
    if (SkinnedMeshRenderer* m = r.get()) m->SetBlendShapeWeight(0, w);
}
}  // namespace

// --- start and frame ---

void SharpenThePencilLevel::StartLevel() {
    Level::StartLevel();
    levelState = State::Idle;
    started_ = true;
    if (Object* room = roomPos.get())
        for (const std::string& name : roomPartsToHide)
            if (Object* part = room->FindDeep(name)) part->SetActive(false);

    // The template promises at least one pencil with both meshes; say what is missing rather
    // than fail later, and never leave the player stuck on an empty desk.
    std::string where = "SharpenThePencilLevel (" + gameObject()->Path() + ")";
    for (size_t i = 0; i < pencils.size(); ++i) {
        const Pencil& p = pencils[i];
        if (!p.t || !p.lengthRenderer || !p.nibRenderer)
            Log::Error(where + ": pencil " + std::to_string(i) +
                       " lacks its object, length mesh or nib mesh; give it all three in the template");
    }
    if (pencils.empty()) {
        Log::Error(where + ": the template holds no pencils; add at least one. Moving on.");
        // Complete has no step in Update, so presses do nothing while the delayed finish runs.
        levelState = State::Complete;
        FinishAfterDelay();
    }
    UpdateHint();
}

bool SharpenThePencilLevel::Held() const { return pointer_.Held(); }

bool SharpenThePencilLevel::Released() const { return pointer_.Ended(); }

void SharpenThePencilLevel::Update() {
    if (!started_) return;
    // Comes before the ad check, so the pointer is refreshed in frozen frames too, and before
    // every Held or Released test below.
    pointer_.Update();

    if (!AdsManager::interactable) {
        // The ad countdown freezes input: a pencil in the sharpener comes out, one on its
        // way out finishes its travel; everything else waits.
        if (levelState == State::PencilSharpening) StartPencilRemoving();
        // A separate if, not an else: the line above may just have set this state, and the pencil
        // then starts moving out in the same frame.
        if (levelState == State::PencilRemoving) RemovePencilToPickedPosition();
        UpdateHint();
        return;
    }

    switch (levelState) {
        case State::Idle:
            if (currentPencilIndex > 0 || (Held() && currentPencilIndex == 0)) StartPencilPicking();
            break;
        // Left through the move tween's OnComplete in StartPencilPicking, not from here.
        case State::PencilPicking: break;
        case State::PencilPicked:
            // Held tests for a finger that is down, not for a new press, so the press that started
            // the pick-up can carry straight on into the sharpener.
            if (Held()) StartPencilGoingToSharpen();
            break;
        case State::PencilGoingToSharpen:
            // Letting go on the way in turns the pencil back before any new nib draw, so the
            // verdict that follows repeats the weight it already had.
            if (Held()) MovePencilToSharpenPosition();
            else StartPencilRemoving();
            break;
        case State::PencilSharpening:
            if (Held()) SharpenPencil();
            else if (Released()) StartPencilRemoving();
            break;
        case State::PencilRemoving:
            if (Held()) StartPencilGoingToSharpen();
            else RemovePencilToPickedPosition();
            break;
        case State::PencilRemoved: HandlePencilRemovedState(); break;
        case State::PencilPlacingDown: PlacePencilDown(); break;
        case State::PencilPlaced: SelectNextPencil(); break;
        case State::Complete: break;
    }
    UpdateHint();
}

void SharpenThePencilLevel::OnDestroy() {
    // The loop may live outside this level's tree: never leave it grinding on.
    if (AudioSource* a = sharpnerLoopAudioSource.get()) a->Stop();
}

// --- the steps ---

Pencil* SharpenThePencilLevel::CurrentPencil() {
    // After the last pencil is put back the index equals the size, so null is a normal result here
    // and callers have to test for it.
    if (currentPencilIndex < 0 || currentPencilIndex >= static_cast<int>(pencils.size())) return nullptr;
    return &pencils[currentPencilIndex];
}
const Pencil* SharpenThePencilLevel::CurrentPencil() const {
    // The non-const overload changes nothing, so the cast only shares its range check.
    return const_cast<SharpenThePencilLevel*>(this)->CurrentPencil();
}

float SharpenThePencilLevel::LengthWeight() const {
    const Pencil* p = CurrentPencil();
    return p ? Weight(p->lengthRenderer) : 0;
}
float SharpenThePencilLevel::NibWeight() const {
    const Pencil* p = CurrentPencil();
    return p ? Weight(p->nibRenderer) : 0;
}

void SharpenThePencilLevel::StartPencilPicking() {
    Log::Info("PickingPencil");
    levelState = State::PencilPicking;
    Pencil* p = CurrentPencil();
    Object* o = p ? p->t.get() : nullptr;
    Object* spot = pickedPencilPos.get();
    if (!o || !spot) {
        Log::WarnOnce("sharpen-no-pencil-" + std::to_string(currentPencilIndex),
                      "SharpenThePencilLevel: pencil " + std::to_string(currentPencilIndex) +
                          " or the ready spot is missing; skipping the move");
        // Going on to PencilPicked keeps the machine running; the travel steps also skip the
        // transform when an object is missing but still count their time.
        levelState = State::PencilPicked;
        return;
    }
    Ref<SharpenThePencilLevel> self(this);
    // The state change hangs on the move because it is the longer tween: 0.4 s against 0.35 s for
    // the turn. If the turn were made longer, the pencil could set off for the sharpener while
    // still being rotated.
    Tweens::Move(o->transform, spot->transform.Position(), MoveDuration)
        .SetOwner(TweenLink(this))
        .OnComplete([self] {
            if (SharpenThePencilLevel* l = self.get()) l->levelState = State::PencilPicked;
        });
    Tweens::Rotate(o->transform, spot->transform.EulerAngles(), RotateDuration).SetOwner(TweenLink(this));
}

void SharpenThePencilLevel::StartPencilGoingToSharpen() {
    lerpVal = 0;
    levelState = State::PencilGoingToSharpen;
}

void SharpenThePencilLevel::SelectNextPencil() {
    lerpVal = 0;
    levelState = State::Idle;
}

void SharpenThePencilLevel::MovePencilToSharpenPosition() {
    lerpVal += Time::deltaTime * pickSpeed;
    // The last step usually overshoots, for example lerpVal 1.03; clamping gives t = 1 and puts
    // the pencil exactly on the anchor.
    float t = std::clamp(lerpVal, 0.0f, 1.0f);
    Pencil* p = CurrentPencil();
    Object* o = p ? p->t.get() : nullptr;
    Object* from = pickedPencilPos.get();
    Object* to = sharpeningPencilPos.get();
    if (o && from && to) {
        glm::vec3 a = from->transform.Position(), b = to->transform.Position();
        o->transform.SetPositionAndRotation(a + (b - a) * t,
                                            NLerp(from->transform.Rotation(), to->transform.Rotation(), t));
    }
    if (lerpVal < 1) return;

    // In the sharpener: shaving goes on from wherever this pencil was left.
    lerpVal = p ? Weight(p->lengthRenderer) : 0;
    levelState = State::PencilSharpening;
    // Counts a single hold, so it restarts at each entry; the bot's minimum shaving time is
    // measured from here.
    sharpeningTime_ = 0;
    PlaySharpAnimations(true);
    if (ParticleSystem* fx = sharpnerParticles.get()) fx->Play();
    // StartPencilRemoving pauses the loop instead of stopping it, which is why a later hold may
    // have to resume it rather than play it. The sound setting is read only here, at the start of
    // a hold.
    if (AudioSource* a = sharpnerLoopAudioSource.get(); a && !a->isPlaying() && Settings::isSfx()) {
        if (a->isPaused()) a->UnPause();
        else a->Play();
    }
}

void SharpenThePencilLevel::SharpenPencil() {
    // lerpVal is the length weight here, seeded from the mesh on entry. At the template's speed of
    // 15, a pencil that starts at 35 reaches 50 after one second.
    lerpVal += Time::deltaTime * lengthSpeed;
    sharpeningTime_ += Time::deltaTime;
    Pencil* p = CurrentPencil();
    if (!p) return;
    // Only the written weight is clamped; lerpVal itself may run past 100 during a long hold, and
    // StartPencilRemoving resets it.
    SetWeight(p->lengthRenderer, std::clamp(lerpVal, 0.0f, 100.0f));
    // Each frame a fresh draw: sharp half the time, nearly a quarter, blunt a quarter. The
    // last frame before the release decides; holding longer only shaves more.
    int a = Random::Range(0, 2);
    int b = Random::Range(0, 2);
    // a = 0 gives 0 whatever b is; a = 1 with b = 1 gives 50, and a = 1 with b = 0 gives 100.
    SetWeight(p->nibRenderer, a == 0 ? kSharp : (b == 1 ? kNearly : kBlunt));
}

void SharpenThePencilLevel::StartPencilRemoving() {
    // Turns lerpVal back from a length weight into travel progress. Left at 35, say, it would
    // already be past 1 and the pencil would jump to the ready spot in one frame.
    lerpVal = 0;
    levelState = State::PencilRemoving;
    PlaySharpAnimations(false);
    if (ParticleSystem* fx = sharpnerParticles.get()) fx->Stop();
    if (AudioSource* a = sharpnerLoopAudioSource.get(); a && a->isPlaying()) a->Pause();
}

void SharpenThePencilLevel::RemovePencilToPickedPosition() {
    lerpVal += Time::deltaTime * pickSpeed;
    float t = std::clamp(lerpVal, 0.0f, 1.0f);
    Pencil* p = CurrentPencil();
    Object* o = p ? p->t.get() : nullptr;
    Object* to = pickedPencilPos.get();
    if (o && to) {
        // From where the pencil is this frame: an easing-out approach that lands exactly at 1.
        glm::vec3 c = o->transform.Position(), target = to->transform.Position();
        // With steps of 0.25, t runs 0.25, 0.5, 0.75, 1 and the distance left shrinks to 0.75,
        // 0.375, about 0.09 and then 0 of the start. This also works from any point of an
        // interrupted way in.
        o->transform.SetPositionAndRotation(c + (target - c) * t, NLerp(o->transform.Rotation(), to->transform.Rotation(), t));
    }
    if (lerpVal < 1) return;

    lerpVal = 0;
    levelState = State::PencilRemoved;
    // Runs only in the frame the travel ends, so the banner and sound start once per removal. The
    // nib still holds the last draw from SharpenPencil.
    ShowVerdict(p ? Weight(p->nibRenderer) : kSharp);
}

void SharpenThePencilLevel::ShowVerdict(float w) {
    // Exact weights only: anything authored in between shows nothing and waits.
    if (w == kNearly) {
        Open(nearlyThere);
        SoundManager::PlaySfx(notSharpAudioClip);
    } else if (w == kSharp) {
        Open(perfect);
        SoundManager::PlaySfx(perfectAudioClip);
    } else if (w == kBlunt) {
        Open(notSharp);
        SoundManager::PlaySfx(notSharpAudioClip);
    }
}

void SharpenThePencilLevel::Open(const Ref<TweenAnimation>& banner) {
    TweenAnimation* b = banner.get();
    if (!b) return;
    b->gameObject()->SetActive(true);
    // Restarting lets the same banner run again when two tries in a row get the same verdict.
    b->RestartById(kOpenId);
}

void SharpenThePencilLevel::PlaySharpAnimations(bool play) {
    // Every "Sharp" animation of the sharpener and its parts (body, crank).
    TweenAnimation* s = sharpner.get();
    if (!s) return;
    // The search starts at sharpner's own object, so a moving part must sit at or below it and
    // carry the "Sharp" id to run with the motor.
    for (TweenAnimation* a : s->gameObject()->GetComponentsInChildren<TweenAnimation>(true)) {
        if (a->id != kSharpId) continue;
        if (play) a->Play();
        else a->Pause();
    }
}

void SharpenThePencilLevel::HandlePencilRemovedState() {
    // Tested before the press, so a finger that is down cannot send a sharp pencil back in.
    if (NibWeight() == kSharp) {
        levelState = State::PencilPlacingDown;
    } else if (Held()) {
        StartPencilGoingToSharpen();
    }
}

void SharpenThePencilLevel::PlacePencilDown() {
    if (Pencil* p = CurrentPencil())
        if (Object* o = p->t.get()) {
            // Nothing waits for these tweens: the state moves on in this same call, so the next
            // pencil can be picked up while this one is still travelling back.
            Tweens::Move(o->transform, p->startPos, MoveDuration).SetOwner(TweenLink(this));
            Tweens::Rotate(o->transform, p->startRot, RotateDuration).SetOwner(TweenLink(this));
        }
    int count = static_cast<int>(pencils.size());
    // The index has not advanced yet, hence the + 1: with three pencils the bar goes to 1/3, 2/3
    // and then 1. The count test also keeps the division away from zero.
    if (Image* f = schoolBellFiller.get(); f && count > 0)
        UiTweens::DOFillAmount(f, static_cast<float>(currentPencilIndex + 1) / static_cast<float>(count),
                               kBellFillDuration);
    // Must follow the tweens and the bar, which still use the old index.
    currentPencilIndex += 1;

    if (currentPencilIndex < count) {
        levelState = State::PencilPlaced;
        return;
    }
    levelState = State::Complete;
    Open(readyForClass);
    // The ad does not hold up the ending: no callback is passed, and the finish is scheduled
    // whether or not the flag is on.
    if (FbRemoteValues::sharpenPencilInterEnabled) AdsManager::ShowInterstitialAd("Sharpen_pencil", nullptr);
    FinishAfterDelay();
}

// Unscaled, so the bell comes whether or not an ad is up; dies with the level.
void SharpenThePencilLevel::FinishAfterDelay() {
    Ref<SharpenThePencilLevel> self(this);
    Tween::DelayedCall(
        kFinishDelay,
        [self] {
            if (SharpenThePencilLevel* l = self.get()) l->LevelFinish();
        },
        true, TweenLink(this));
}

void SharpenThePencilLevel::LevelFinish() {
    RingBell();
    if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
}

// --- the prompt and the bot ---

bool SharpenThePencilLevel::WaitingForPress() const {
    if (!started_) return false;
    switch (levelState) {
        // Only the first pencil waits in Idle; from index 1 on, Update starts the pick-up without
        // a press.
        case State::Idle: return currentPencilIndex == 0 && CurrentPencil();
        case State::PencilPicked: return true;
        case State::PencilRemoved: return NibWeight() != kSharp;
        default: return false;
    }
}

void SharpenThePencilLevel::UpdateHint() {
    Object* h = holdHint.get();
    if (!h) return;
    bool show = WaitingForPress() && AdsManager::interactable;
    // Switches the object only when the answer changes, since this runs every frame.
    if (h->activeSelf() != show) h->SetActive(show);
}

SharpenThePencilLevel::BotHint SharpenThePencilLevel::HintForBot() const {
    BotHint h;
    h.state = levelState;
    h.pencilIndex = currentPencilIndex;
    h.pencilCount = static_cast<int>(pencils.size());
    h.shaved = LengthWeight();
    h.nib = NibWeight();
    // sharpeningTime_ keeps its value after the pencil leaves the sharpener, so other states
    // report 0 instead of the previous hold.
    h.secondsInSharpener = levelState == State::PencilSharpening ? sharpeningTime_ : 0;

    if (const Pencil* p = CurrentPencil(); p && p->t) {
        // Aim at the middle of the pencil's body, not at its pivot by the nib.
        glm::vec3 world = p->t->transform.Position();
        if (const SkinnedMeshRenderer* body = p->lengthRenderer.get(); body && body->mesh) {
            // The midpoint is in the mesh's own space, for example x from -0.2 to 0 gives -0.1, so
            // it still has to go through the body's transform.
            glm::vec3 mid = (body->mesh->boundsMin() + body->mesh->boundsMax()) * 0.5f;
            world = body->gameObject()->transform.TransformPoint(mid);
        }
        Camera* cam = nullptr;
        if (GameManager* gm = GameManager::Instance.get()) cam = gm->mainCam.get();
        if (!cam) cam = Camera::main();
        if (cam) {
            glm::vec3 s = cam->WorldToScreenPoint(world);
            h.pencilScreenPoint = {s.x, s.y};
            // The z test rejects points behind the camera, whose projected x and y could still
            // fall inside the screen. The upper edges are exclusive: on a width of 1080, x = 1080
            // is off screen.
            h.pencilOnScreen = s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < Screen::width && s.y < Screen::height;
        }
    }

    if (!started_ || !AdsManager::interactable) {
        // Matches the frozen branch of Update, which pulls the pencil out whatever the finger
        // does. The weights and the screen point are already filled in.
        h.action = BotAction::LetGo;
        return h;
    }
    switch (levelState) {
        case State::Idle: h.action = currentPencilIndex == 0 && CurrentPencil() ? BotAction::Hold : BotAction::Wait; break;
        case State::PencilPicked: h.action = BotAction::Hold; break;
        case State::PencilGoingToSharpen: h.action = BotAction::Hold; break;
        case State::PencilSharpening:
            // True for one draw only, as the next held frame redraws the nib. A sharp draw at 0.5
            // s is still held through because of the 0.6 s minimum; one at 0.7 s makes the bot let
            // go.
            h.releaseForPerfect = h.nib == kSharp;
            // Shave a little first, as a player would, then let go on a sharp draw.
            h.action = h.releaseForPerfect && sharpeningTime_ >= kBotSharpenSeconds ? BotAction::LetGo : BotAction::Hold;
            break;
        // A press here would send the pencil back in before its verdict is shown.
        case State::PencilRemoving: h.action = BotAction::LetGo; break;
        case State::PencilRemoved: h.action = h.nib == kSharp ? BotAction::Wait : BotAction::Hold; break;
        case State::PencilPicking:
        case State::PencilPlacingDown:
        case State::PencilPlaced:
        case State::Complete: h.action = BotAction::Wait; break;
    }
    return h;
}

// --- the state dump ---

std::string SharpenThePencilLevel::Phase() const { return std::string(SharpenPencilLevelStateName(levelState)); }

nlohmann::json SharpenThePencilLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    // One call supplies all the values below, so they describe the same moment and match what the
    // bot is told.
    BotHint h = HintForBot();
    const char* action = h.action == BotAction::Hold ? "hold" : h.action == BotAction::LetGo ? "let go" : "wait";
    d["action"] = action;
    d["pencil"] = h.pencilIndex;
    d["pencilCount"] = h.pencilCount;
    d["pencilOnScreen"] = h.pencilOnScreen;
    d["pencilPoint"] = {h.pencilScreenPoint.x, h.pencilScreenPoint.y};
    d["shaved"] = h.shaved;
    d["nib"] = h.nib;
    d["secondsInSharpener"] = h.secondsInSharpener;
    return d;
}

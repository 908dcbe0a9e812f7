/*
 * Runs the blackboard level: it writes the slot's chalk onto the board, waits for the start
 * control, then lets a drag pull the duster over the board and wipe a stroke along its path.
 * Update reads the pointer, hands held drags to Drag and ends the level through Complete when
 * little enough chalk is left. The flags startPressed_, canClean, erasingDone and finished_ carry
 * the level from one stage to the next. Writing, wiping and the bot's view share one inset, so
 * chalk is placed only where the duster's centre can go.
 */
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/SoundManager.h"
#include "tasks/EraseTheBlackboard/ChalkWriting.h"
#include "tasks/EraseTheBlackboard/EraseTheBoardLevelValues.h"
#include "tasks/Shared/Painting/PaintableMesh.h"
#include "tasks/TaskBotKit.h"
#include "tasks/Shared/LevelKit.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// What the board says when its slot brings no record: the player still gets a board to clean.
EraseTheBoardLevelValues FallbackWriting() {
    EraseTheBoardLevelValues v;
    v.lines = {"2 + 2 = 4", "HOMEWORK: PAGE 12"};
    v.drawing = "triangle";
    return v;
}
}  // namespace

EraseTheBlackboardLevel::EraseTheBlackboardLevel() {
    RewardCash = 10;
    instant = true;
}

void EraseTheBlackboardLevel::StartLevel() {
    Level::StartLevel();
    started_ = true;
    if (GameManager* gm = GameManager::Instance.get()) cam = gm->mainCam;

    // A missing record and a record of another type both give null here and lead to the default
    // board.
    const auto* values = dynamic_cast<const EraseTheBoardLevelValues*>(LevelValues.get());
    // Declared outside the branch because `values` may point at it until the chalk is written.
    EraseTheBoardLevelValues fallback;
    if (!values) {
        Log::Error("EraseTheBlackboardLevel: the slot has no board record (board_*.json); writing a default board");
        fallback = FallbackWriting();
        values = &fallback;
    }
    if (PaintableMesh* board = paintableMesh.get()) {
        const PaintMask& blank = board->mask();
        // The chalk mask copies the size of the board's own, so texel coordinates keep their
        // meaning after the swap.
        PaintMask chalk(blank.width(), blank.height());
        ChalkWriting::Write(*values, chalk, ReachInset());
        board->SetMask(std::move(chalk));
        board->Flush();
        // The board shows the chalk from the start; it takes the duster after the start control.
        board->SetEnabled(false);
        if (MeshRenderer* r = boardMeshRenderer.get(); r && board->material) r->material = board->material;
    }
    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
}

// Works once: later taps are ignored. The board is enabled straight away, but wiping has to wait
// until the delayed step sets canClean.
void EraseTheBlackboardLevel::CleanTheBoardButton() {
    if (startPressed_ || finished_) return;
    startPressed_ = true;
    SoundManager::PlayButtonClick();
    if (Object* b = startButton.get()) b->SetActive(false);
    if (PaintableMesh* board = paintableMesh.get()) board->SetEnabled(true);
    After(
        kStartDelay,
        [this] {
            if (finished_) return;
            canClean = true;
            if (Object* tag = cleanItTag.get()) tag->SetActive(true);
        },
        true);
}

Camera* EraseTheBlackboardLevel::RayCamera() const {
    if (Camera* c = cam.get()) return c;
    return Camera::main();
}

// False when there is no camera or the ray meets nothing on the target layers; callers use `hit`
// only after true.
bool EraseTheBlackboardLevel::BoardHit(glm::vec2 screen, RaycastHit& hit) const {
    Camera* c = RayCamera();
    if (!c) return false;
    return Physics::Raycast(c->ScreenPointToRay(screen), hit, Physics::Infinity, targetLayerMask);
}

// The margin, in texels, that the duster's centre keeps from the edges. A short side of 0.125 m at
// 200 texels per metre gives 12.5, rounded up to 13, plus 1 = 14. Writing, clamping and the bot's
// rectangles must all use this value, or chalk could end up out of reach.
int EraseTheBlackboardLevel::ReachInset() const {
    const PaintableMesh* board = paintableMesh.get();
    if (!board) return 0;
    // Half the footprint's short side: with its centre anywhere inside, the duster never
    // hangs off the board, and it still wipes right up to the frame.
    return static_cast<int>(std::ceil(dusterFootprint.y * 0.5f * board->TexelsPerMetre())) + 1;
}

glm::vec2 EraseTheBlackboardLevel::ClampToReach(glm::vec2 texel) const {
    const PaintableMesh* board = paintableMesh.get();
    if (!board || !board->hasMask()) return texel;
    const float inset = static_cast<float>(ReachInset());
    const float w = static_cast<float>(board->mask().width()), h = static_cast<float>(board->mask().height());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. On a board 20 texels wide with an inset of 14, the bounds become 14 and 14, not
    // 14 and 6.
    return {std::clamp(texel.x, inset, std::max(inset, w - inset)), std::clamp(texel.y, inset, std::max(inset, h - inset))};
}

void EraseTheBlackboardLevel::PauseRubbing() {
    if (AudioSource* a = dusterLoopAudioSource.get(); a && a->isPlaying()) a->Pause();
}

void EraseTheBlackboardLevel::Update() {
    if (!started_) return;
    // Sampled before the early returns, so the pointer's state is current when cleaning opens.
    pointer_.Update();
    if (!canClean) return;
    if (!TaskPointer::InputLive()) {
        // The ad countdown: the duster stays put and nothing rubs; a finger lifted meanwhile still
        // ends the drag.
        PauseRubbing();
        if (pointer_.Ended()) isDragging = false;
        return;
    }
    if (pointer_.Down()) {
        RaycastHit hit;
        // The press may land anywhere on the board, not just on the duster, which then glides to
        // the finger. A press that starts off the board never becomes a drag, even if it slides
        // onto it.
        if (BoardHit(pointer_.Position(), hit)) isDragging = true;
    }
    if (isDragging && pointer_.Held() && duster) Drag();
    if (pointer_.Ended()) {
        PauseRubbing();
        isDragging = false;
    }
    // erasingDone holds this back until a first drag, so a board with hardly any chalk does not
    // finish by itself. Complete clears canClean, which keeps later frames from getting here
    // again.
    if (erasingDone && RemainingShare() < kCleanShare) Complete();
    // With a quarter of the chalk left the filler stands at 0.75. The finished_ test matters in
    // the very frame that Complete ran.
    if (Image* f = schoolBellFiller.get(); f && !finished_) f->SetFillAmount(1 - RemainingShare());
}

// One frame of a held drag: moves and turns the duster toward the finger, then wipes the stretch
// it covered. If the finger has slid off the board the duster stays put, but the drag goes on and
// resumes when the finger returns.
void EraseTheBlackboardLevel::Drag() {
    Object* d = duster.get();
    PaintableMesh* board = paintableMesh.get();
    RaycastHit hit;
    if (d && BoardHit(pointer_.Position(), hit)) {
        glm::vec3 p = hit.point;
        glm::vec2 fromTexel{0, 0};
        if (board) {
            // Taken before the duster moves, since it is the start of this frame's stroke.
            fromTexel = ClampToReach(board->WorldToTexel(d->transform.Position()));
            p = board->TexelToWorld(ClampToReach(board->WorldToTexel(hit.point)));
        }
        const float dt = Time::deltaTime;
        glm::vec3 from = d->transform.Position();
        // Covers a fraction of the remaining gap per frame: at a fraction of 0.2, a gap of 0.5 m
        // shrinks to 0.4 m. The clamp makes a long frame land on the target instead of
        // overshooting it.
        glm::vec3 pos = from + (p - from) * Clamp01(dt * kGlide);
        glm::vec3 dir = p - pos;
        glm::quat rot = d->transform.Rotation();
        // Once the duster has arrived there is no direction to normalize, so it keeps its
        // rotation.
        if (glm::length(dir) > 1e-5f) {
            // Forward points along the travel and up along the board's normal, which keeps the
            // duster flat on the surface with its long side across the movement.
            glm::quat target = Transform::LookRotation(glm::normalize(dir), hit.normal);
            rot = glm::slerp(rot, target, Clamp01(dt * kTurn));
        }
        d->transform.SetPositionAndRotation(pos, rot);

        if (board) {
            // The footprint lies along the duster's long side (its right), as seen on the board.
            glm::vec3 right = glm::inverse(board->gameObject()->transform.Rotation()) * d->transform.Right();
            // `right` is now in the board's own axes, so its x and y give the angle in the board's
            // plane: (0, 1) gives a quarter turn.
            float angle = std::atan2(right.y, right.x);
            float tpm = board->TexelsPerMetre();
            PaintBrush brush = PaintBrush::Footprint(dusterFootprint.x * tpm, dusterFootprint.y * tpm, angle, 2);
            // The stroke ends where the duster is, not at the finger, so chalk goes only where the
            // duster has passed.
            glm::vec2 toTexel = ClampToReach(board->WorldToTexel(pos));
            board->StrokeTexels(fromTexel, toTexel, brush, std::max(1.0f, dusterFootprint.y * tpm * 0.3f));
        }
    }
    // Despite its name, this flag says that rubbing has begun, not that it is over. The first held
    // frame sets it and hides the tag, even if the ray missed the board.
    if (!erasingDone) {
        erasingDone = true;
        if (Object* tag = cleanItTag.get()) tag->SetActive(false);
    }
    if (AudioSource* a = dusterLoopAudioSource.get(); a && !a->isPlaying() && Settings::isSfx()) {
        // A paused loop picks up where it stopped; Play is for the first start or after a full
        // stop.
        if (a->isPaused()) a->UnPause();
        else a->Play();
    }
}

void EraseTheBlackboardLevel::Complete() {
    // Set first, because the rest of Update and the phase queries go by these flags.
    finished_ = true;
    canClean = false;
    isDragging = false;
    // The rubbing stops with the last of the chalk, not under the banner and the bell.
    PauseRubbing();
    if (PaintableMesh* board = paintableMesh.get()) {
        board->Flush();
        board->SetEnabled(false);
    }
    // The last specks are not worth a percentage: the player sees the board is done.
    if (Text* label = counter.get()) label->text = "BOARD CLEAN!";
    if (TweenAnimation* banner = readyForClass.get()) {
        banner->gameObject()->SetActive(true);
        banner->RestartById("Open");
    }
    RingBell();
    SoundManager::PlaySfx(readyAudioClip);
    Log::Info("BoardClean");
    After(kFinishDelay, [this] { LevelFinish(); }, true);
}

void EraseTheBlackboardLevel::LevelFinish() {
    if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
}

// The level can be destroyed in the middle of a drag, while the rubbing loop still plays.
void EraseTheBlackboardLevel::OnDestroy() {
    if (AudioSource* a = dusterLoopAudioSource.get()) a->Stop();
}

float EraseTheBlackboardLevel::RemainingShare() const {
    const PaintableMesh* board = paintableMesh.get();
    // Without a board nothing counts as left, so the first drag is enough to complete the level.
    return board ? board->RemainingShare() : 0;
}

// --- what a player sees ---

std::string EraseTheBlackboardLevel::Phase() const {
    // The order of the tests matters: startPressed_ stays true through cleaning and after it, so
    // it has to be asked last. ViewForBot uses the same order.
    if (finished_) return "clean";
    if (canClean) return "cleaning";
    if (startPressed_) return "starting";
    return "waiting";
}

std::optional<glm::vec2> EraseTheBlackboardLevel::TexelOnScreen(glm::vec2 texel) const {
    const PaintableMesh* board = paintableMesh.get();
    Camera* c = RayCamera();
    if (!board || !c) return std::nullopt;
    glm::vec3 s = c->WorldToScreenPoint(board->TexelToWorld(texel));
    // A point behind the camera would still give x and y, but not a place the player can see.
    if (s.z <= 0) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

EraseTheBlackboardLevel::View EraseTheBlackboardLevel::ViewForBot() const {
    View v;
    if (finished_) v.phase = View::Phase::Clean;
    else if (canClean) v.phase = View::Phase::Cleaning;
    else if (startPressed_) v.phase = View::Phase::Starting;
    Object* start = startButton.get();
    // Live only if the button itself is live, has not been pressed yet and input is being taken.
    v.startLive = Live(start) && !startPressed_ && TaskPointer::InputLive();
    if (auto at = ScreenPointOf(start)) v.startButton = *at;
    v.remainingShare = RemainingShare();
    v.dragging = isDragging;

    const PaintableMesh* board = paintableMesh.get();
    if (!board || !board->hasMask()) return v;
    const float w = static_cast<float>(board->mask().width()), h = static_cast<float>(board->mask().height());
    const float in = static_cast<float>(ReachInset());
    auto a = TexelOnScreen({0, 0}), b = TexelOnScreen({w, h});
    auto ra = TexelOnScreen({in, in}), rb = TexelOnScreen({w - in, h - in});
    // If one corner cannot be projected, the rectangles and the footprint keep their defaults.
    if (a && b && ra && rb) {
        // Texel order need not match screen order, so the corners are sorted on each axis.
        v.boardMin = glm::min(*a, *b);
        v.boardMax = glm::max(*a, *b);
        v.reachMin = glm::min(*ra, *rb);
        v.reachMax = glm::max(*ra, *rb);
        v.boardOnScreen = v.boardMin.x >= 0 && v.boardMin.y >= 0 && v.boardMax.x <= static_cast<float>(Screen::width) &&
                          v.boardMax.y <= static_cast<float>(Screen::height);
        // One scale, taken from the width, serves both axes. A board 400 texels wide shown over
        // 800 pixels gives 2, so a 0.25 m side at 200 texels per metre measures 100 pixels.
        float pxPerTexel = (v.boardMax.x - v.boardMin.x) / w;
        v.footprintPixels = dusterFootprint * board->TexelsPerMetre() * pxPerTexel;
    }
    glm::vec2 spot;
    // The spot is clamped so that it is a place the duster's centre can really go.
    if (board->mask().RichestCell(spot)) v.chalkSpot = TexelOnScreen(ClampToReach(spot));
    return v;
}

// Builds a zigzag of screen points, two per row from top to bottom, alternating direction so that
// each row starts on the side where the last one ended. Empty when the reach rectangle has no
// width.
std::vector<glm::vec2> EraseTheBlackboardLevel::SweepPath() const {
    View v = ViewForBot();
    std::vector<glm::vec2> path;
    if (v.reachMax.x <= v.reachMin.x) return path;
    // Rows a little closer than the footprint's long side (it lies across the sweep).
    const float step = std::max(4.0f, v.footprintPixels.x * 0.7f);
    const float top = v.reachMax.y, bottom = v.reachMin.y;
    // The extra row puts one on both the top and the bottom edge. For a height of 400 and a step
    // of 70, 5.7 rounds up to 6, plus 1 makes 7 rows about 67 pixels apart.
    int rows = std::max(1, static_cast<int>(std::ceil((top - bottom) / step)) + 1);
    for (int r = 0; r < rows; ++r) {
        // A single row goes through the middle, which also avoids dividing by rows - 1 = 0.
        float y = rows == 1 ? (top + bottom) * 0.5f : top - (top - bottom) * static_cast<float>(r) / (rows - 1);
        bool leftToRight = r % 2 == 0;
        path.push_back({leftToRight ? v.reachMin.x : v.reachMax.x, y});
        path.push_back({leftToRight ? v.reachMax.x : v.reachMin.x, y});
    }
    return path;
}

nlohmann::json EraseTheBlackboardLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    View v = ViewForBot();
    d["remainingShare"] = v.remainingShare;
    d["counterText"] = counter ? counter->text : std::string();
    d["dragging"] = isDragging;
    d["canClean"] = canClean;
    d["erasingDone"] = erasingDone;
    d["boardRect"] = {{"min", {v.boardMin.x, v.boardMin.y}}, {"max", {v.boardMax.x, v.boardMax.y}}};
    d["reachRect"] = {{"min", {v.reachMin.x, v.reachMin.y}}, {"max", {v.reachMax.x, v.reachMax.y}}};
    d["boardOnScreen"] = v.boardOnScreen;
    d["startButtonLive"] = v.startLive;
    d["startButton"] = {v.startButton.x, v.startButton.y};
    // The duster's entry is left out, not zeroed, when there is no duster or no camera.
    if (Object* o = duster.get()) {
        if (Camera* c = RayCamera()) {
            glm::vec3 s = c->WorldToScreenPoint(o->transform.Position());
            d["duster"] = {s.x, s.y};
        }
    }
    return d;
}

std::vector<Level::RequiredRef> EraseTheBlackboardLevel::RequiredReferences() const {
    auto refs = Level::RequiredReferences();
    // An empty layer mask counts as missing, since the board ray could then hit nothing.
    // schoolBellFiller is not added here because the code that uses it copes with null.
    refs.insert(refs.end(), {{"duster", bool(duster)},
                             {"counter", bool(counter)},
                             {"cleanItTag", bool(cleanItTag)},
                             {"readyForClass", bool(readyForClass)},
                             {"paintableMesh", bool(paintableMesh)},
                             {"boardMeshRenderer", bool(boardMeshRenderer)},
                             {"dusterLoopAudioSource", bool(dusterLoopAudioSource)},
                             {"readyAudioClip", bool(readyAudioClip)},
                             {"startButton", bool(startButton)},
                             {"targetLayerMask", targetLayerMask.value != 0}});
    return refs;
}

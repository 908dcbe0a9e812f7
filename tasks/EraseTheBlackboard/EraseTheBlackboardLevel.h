#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/LayerMask.h"
#include "game/Level.h"
#include "game/TaskPointer.h"

class AudioSource;
class Camera;
class MeshRenderer;
class Object;
class PaintableMesh;
class Text;
class TweenAnimation;
struct RaycastHit;

// The board-cleaning task. The board starts covered in the record's chalk; after the start
// control the player drags the duster over it: the duster glides after the finger, lies
// flat on the board and turns the way it moves, and wipes the chalk under its footprint.
// When practically none is left (a share below kCleanShare) the ready banner opens, the
// bell rings and 1.5 s later the game moves on. Ungraded: no panel, no pay.
class EraseTheBlackboardLevel : public Level {
public:
    EraseTheBlackboardLevel();

    Ref<Object> duster;
    Ref<Object> boardCam;                 // the board shot (a virtual camera on camPos)
    Ref<Text> counter;                    // shows the chalk left; the level reads the number itself
    Ref<Camera> cam;                      // set at start to the main camera
    LayerMask targetLayerMask;            // the board's layer: the grab and drag rays hit only it
    LayerMask dusterLayerMask;
    bool isDragging = false;
    bool canClean = false;                // input is live: from 0.5 s after the start control until clean
    Ref<Object> cleanItTag;               // the "CLEAN IT!" prompt
    Ref<TweenAnimation> readyForClass;    // "Open"
    Ref<PaintableMesh> paintableMesh;     // on the board; switched on by the start control
    bool erasingDone = false;             // at least one frame of dragging has happened
    Ref<MeshRenderer> boardMeshRenderer;
    Ref<AudioSource> dusterLoopAudioSource;
    AudioClipPtr readyAudioClip;

    Ref<Object> startButton;              // the start control (bound to CleanTheBoardButton)
    // The duster's footprint on the board, metres: its long side across the way it moves.
    glm::vec2 dusterFootprint{0.34f, 0.12f};

    static constexpr float kCleanShare = 0.01f;   // below this share of the chalk the board is clean
    static constexpr float kStartDelay = 0.5f;    // unscaled seconds from the start control to input
    static constexpr float kFinishDelay = 1.5f;   // unscaled seconds from the bell to the next level
    static constexpr float kGlide = 20;           // the duster's glide towards the finger, per second
    static constexpr float kTurn = 5;             // its turn towards the way it moves, per second

    void StartLevel() override;
    void Update() override;
    void OnDestroy() override;

    void CleanTheBoardButton();
    void LevelFinish();

    // Remaining share of the level's chalk, 1 down to 0.
    float RemainingShare() const;
    // Mask texels from each edge that the duster's centre keeps to (and the chalk too).
    int ReachInset() const;
    bool finished() const { return finished_; }

    std::string Phase() const override;
    nlohmann::json Describe() const override;
    std::vector<RequiredRef> RequiredReferences() const override;

    // What the bot sees: screen points in pointer pixels.
    struct View {
        enum class Phase { Waiting, Starting, Cleaning, Clean } phase = Phase::Waiting;
        bool startLive = false;
        glm::vec2 startButton{0, 0};
        bool boardOnScreen = false;
        glm::vec2 boardMin{0, 0}, boardMax{0, 0};   // the board's rectangle on screen
        glm::vec2 reachMin{0, 0}, reachMax{0, 0};   // where the duster's centre (and chalk) can be
        glm::vec2 footprintPixels{0, 0};            // the footprint's long and short side on screen
        float remainingShare = 1;
        bool dragging = false;
        std::optional<glm::vec2> chalkSpot;         // the middle of the thickest chalk left
    };
    View ViewForBot() const;
    // Where the bot's sweeps go, in pointer pixels: rows across the reachable rectangle.
    std::vector<glm::vec2> SweepPath() const;
    // Autoplay's place in its plan (the bot is a plain function; it keeps its state here).
    struct BotProgress {
        int stage = 0;         // 0 sweeping, 1 spot scrubbing
        size_t waypoint = 0;
        int scrubStep = 0;
        glm::vec2 spot{0, 0};
    } botProgress;

    std::string TypeName() const override { return "EraseTheBlackboardLevel"; }

private:
    Camera* RayCamera() const;
    bool BoardHit(glm::vec2 screen, RaycastHit& hit) const;
    void Drag();
    void Complete();
    void PauseRubbing();
    glm::vec2 ClampToReach(glm::vec2 texel) const;
    // Screen pixels of a texel point on the board (none off camera).
    std::optional<glm::vec2> TexelOnScreen(glm::vec2 texel) const;

    TaskPointer pointer_;
    bool started_ = false;
    bool startPressed_ = false;
    bool finished_ = false;
};

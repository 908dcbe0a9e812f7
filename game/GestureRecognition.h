#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/MarkRecognizer.h"

// Free drawing of marks on objects in the 3D scene ("sprites": colliders on spriteLayer).
// Each sprite keeps its own strokes; after a pause of gestureCompleteTime and a further
// wait of the same length, the sprite's whole drawing is classified against the mark
// templates, its lines turn green for "Checkmark" and red otherwise, and the result goes to
// textDebug and the log. Runs by itself while SelfChecking is on; touches are ignored while
// AdsManager::interactable is false.
//
// The recognizer is given the pointer positions (pixels, y up), the frame the templates are
// recorded in, whatever the camera's placement. Negating y would hand it upside-down ticks,
// and it misses nearly all of those (the recognizer does not undo mirroring).
class GestureRecognition : public Component {
public:
    Template linePrefab;                 // one per stroke; must carry a LineRenderer
    LayerMask spriteLayer;               // the layers that can be drawn on
    float gestureCompleteTime = 1;       // seconds of pause that end a drawing, and the wait before classifying
    Ref<Object> currentSprite;           // the sprite being drawn on, or none
    Ref<LineRenderer> currentLineRenderer;
    int32_t strokeId = -1;               // one counter for all sprites
    int32_t vertexCount = 0;             // vertices in the current line
    double lastStrokeTime = 0;           // game time of the last added point
    MarkRecognizer::TrainingSet trainingSet;
    Ref<Text> textDebug;                 // shows the last result
    bool SelfChecking = false;           // when false, input is ignored
    std::filesystem::path templateFolder = MarkRecognizer::defaultTemplateFolder;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void HandleDrawing();
    void BeginNewStroke(Object* sprite);
    // Adds a vertex at `world` to the current line and the pointer position `screen` (pixels)
    // to the sprite's drawing.
    void AddPointToStroke(const glm::vec3& world, glm::vec2 screen);
    void CheckForGestureCompletion();
    Routine RecognizeGestureAfterDelay(Ref<Object> sprite);
    void RecognizeGesture(Object* sprite);
    // The point 10 units in front of the main camera under a screen pixel.
    glm::vec3 GetWorldPosition(glm::vec2 screen) const;
    GestureResult Recognize(std::span<const GesturePoint> points) { return trainingSet.Recognize(points); }
    // Erases every drawing; bound to a control.
    void ClearAllSprites();

    // What a sprite holds since the last clearing; null when it was never drawn on.
    const std::vector<GesturePoint>* SpritePoints(const Object* sprite) const;
    std::vector<LineRenderer*> SpriteLines(const Object* sprite) const;
    // Whether a delayed classification waits, for this sprite or (with none given) for any.
    bool IsRecognizing(const Object* sprite = nullptr) const;

private:
    struct StrokeLine {
        Ref<Object> root;   // the instantiated template
        Ref<LineRenderer> line;
    };
    struct SpriteDrawing {
        Ref<Object> sprite;
        std::vector<GesturePoint> points;
        std::vector<StrokeLine> lines;
        bool recognizing = false;
        bool resume = false;   // a wait cut short by deactivation, to run again
    };

    SpriteDrawing* Find(const Object* sprite);
    const SpriteDrawing* Find(const Object* sprite) const;
    void ScheduleRecognition(SpriteDrawing& drawing);
    StrokeLine NewLine();
    void EndStroke();
    void ForgetDeadSprites();
    static void DestroyLines(SpriteDrawing& drawing);

    std::vector<SpriteDrawing> sprites_;   // in the order first drawn on
    bool strokeOpen_ = false;              // points may join the current line
};

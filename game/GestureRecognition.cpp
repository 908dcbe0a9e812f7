#include "game/GestureRecognition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "game/AdsManager.h"

namespace {
constexpr float kDrawDepth = 10;        // GetWorldPosition's distance in front of the camera
constexpr float kLineLift = 0.5f;       // lines lie this far in front of their sprite

// Shortest form that reads back as the same float ("0.8125", "0", "1").
std::string ScoreText(float score) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(score);
}

bool RaycastSprites(const Camera& camera, glm::vec2 screen, int layers, RaycastHit& hit) {
    return Physics::Raycast(camera.ScreenPointToRay(screen), hit, Physics::Infinity, layers);
}
}  // namespace

void GestureRecognition::Start() {
    if (trainingSet.empty())
        trainingSet.Load(templateFolder.empty() ? MarkRecognizer::ShippedTemplateFolder() : templateFolder);
}

void GestureRecognition::Update() {
    ForgetDeadSprites();
    // Waits cut short by a deactivation run again from the start: the drawing is still unclassified.
    for (SpriteDrawing& d : sprites_)
        if (d.resume) {
            d.resume = false;
            ScheduleRecognition(d);
        }
    if (!SelfChecking) return;
    // Touches are ignored while an ad break counts down; a finger kept down through it
    // starts a new stroke rather than joining the old line.
    if (AdsManager::interactable)
        HandleDrawing();
    else
        EndStroke();
    CheckForGestureCompletion();
}

void GestureRecognition::OnDisable() {
    // Deactivation drops the component's routines; remember which sprites were waiting, or
    // they would count as pending for ever and never be classified.
    StopAllRoutines();
    for (SpriteDrawing& d : sprites_)
        if (d.recognizing) {
            d.recognizing = false;
            d.resume = true;
        }
}

void GestureRecognition::OnDestroy() {
    // The lines are scene roots, not children: they go with the drawings that own them.
    for (SpriteDrawing& d : sprites_) DestroyLines(d);
    sprites_.clear();
}

void GestureRecognition::HandleDrawing() {
    const Camera* camera = Camera::main();
    if (!camera) {
        if (Input::GetMouseButtonDown(0))
            Log::WarnOnce("GestureRecognition.camera",
                          "GestureRecognition: no main camera, so nothing can be drawn; tag a camera \"MainCamera\"");
        return;
    }
    const glm::vec2 pointer = Input::mousePosition();
    const bool pressed = Input::GetMouseButtonDown(0);
    if (pressed) {
        RaycastHit hit;
        if (RaycastSprites(*camera, pointer, spriteLayer, hit))
            BeginNewStroke(hit.gameObject());
        else
            EndStroke();   // the drawing stays open, but a finger that lifted never joins its old line
    }
    // The press frame counts even when the finger lifted within it (a tap).
    if (!(pressed || Input::GetMouseButton(0)) || !currentSprite) return;
    RaycastHit hit;
    if (!RaycastSprites(*camera, pointer, spriteLayer, hit) || hit.gameObject() != currentSprite.get()) return;
    if (!strokeOpen_) BeginNewStroke(currentSprite.get());

    // The line goes under the finger just in front of the sprite: on the pointer's ray where it
    // meets that depth, so it follows the finger at any distance from the camera.
    const float z = currentSprite->transform.Position().z - kLineLift;
    glm::vec3 world = GetWorldPosition(pointer);
    const Ray ray = camera->ScreenPointToRay(pointer);
    if (std::abs(ray.direction.z) > 1e-6f) {
        const float t = (z - ray.origin.z) / ray.direction.z;
        if (t > 0 && std::isfinite(t)) world = ray.GetPoint(t);
    }
    world.z = z;
    AddPointToStroke(world, pointer);
    lastStrokeTime = Time::time;
}

void GestureRecognition::BeginNewStroke(Object* sprite) {
    if (!sprite) return;
    // Moving on to another sprite ends the drawing on the last one: classify it, or it
    // would never be.
    if (Object* previous = currentSprite.get(); previous && previous != sprite)
        if (SpriteDrawing* d = Find(previous); d && !d->points.empty()) ScheduleRecognition(*d);

    SpriteDrawing* drawing = Find(sprite);
    if (!drawing) {
        sprites_.push_back(SpriteDrawing{Ref<Object>(sprite)});
        drawing = &sprites_.back();
    }
    StrokeLine line = NewLine();
    currentLineRenderer = line.line;
    if (line.root) drawing->lines.push_back(line);
    currentSprite = sprite;
    ++strokeId;
    vertexCount = 0;
    strokeOpen_ = true;
}

void GestureRecognition::AddPointToStroke(const glm::vec3& world, glm::vec2 screen) {
    SpriteDrawing* drawing = Find(currentSprite.get());
    if (!drawing) return;
    drawing->points.push_back(GesturePoint{screen.x, screen.y, strokeId});
    if (LineRenderer* line = currentLineRenderer.get()) {
        line->AddPosition(world);
        vertexCount = line->positionCount();
    }
}

void GestureRecognition::CheckForGestureCompletion() {
    SpriteDrawing* drawing = Find(currentSprite.get());
    if (!drawing || drawing->recognizing) return;
    // A finger still down has not paused, even off the sprite: the stroke may come back.
    if (Input::GetMouseButton(0)) return;
    if (Time::time - lastStrokeTime + kTimeEpsilon < gestureCompleteTime) return;
    ScheduleRecognition(*drawing);
    currentSprite.reset();
    EndStroke();
}

void GestureRecognition::ScheduleRecognition(SpriteDrawing& drawing) {
    if (drawing.recognizing) return;
    StartRoutine(RecognizeGestureAfterDelay(drawing.sprite));
}

Routine GestureRecognition::RecognizeGestureAfterDelay(Ref<Object> sprite) {
    if (SpriteDrawing* d = Find(sprite.get())) d->recognizing = true;
    co_await WaitForSeconds{gestureCompleteTime};
    SpriteDrawing* d = Find(sprite.get());   // gone with its sprite
    if (!d) co_return;
    d->recognizing = false;
    if (!d->points.empty()) RecognizeGesture(sprite.get());
}

void GestureRecognition::RecognizeGesture(Object* sprite) {
    if (!sprite) return;
    SpriteDrawing* drawing = Find(sprite);
    if (!drawing || drawing->points.empty()) {
        Log::Warning("No points detected on " + sprite->name + ". Skipping recognition.");
        return;
    }
    const GestureResult result = Recognize(drawing->points);
    const std::string label(result.label);
    const std::string score = ScoreText(result.score);
    Log::Info("Recognized Gesture on " + sprite->name + ": " + label + " with Score: " + score);
    if (Text* text = textDebug.get()) text->text = "On " + sprite->name + ": " + label + " Score: " + score;
    const Color colour = label == "Checkmark" ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
    for (StrokeLine& l : drawing->lines)
        if (LineRenderer* line = l.line.get()) line->SetColor(colour);
}

glm::vec3 GestureRecognition::GetWorldPosition(glm::vec2 screen) const {
    const Camera* camera = Camera::main();
    return camera ? camera->ScreenToWorldPoint(glm::vec3(screen, kDrawDepth)) : glm::vec3(screen, kDrawDepth);
}

void GestureRecognition::ClearAllSprites() {
    for (SpriteDrawing& d : sprites_) {
        d.points.clear();
        DestroyLines(d);
    }
    // The current line is gone: a finger still down starts a new one.
    EndStroke();
    Log::Info("All sprites and line renderers cleared.");
}

const std::vector<GesturePoint>* GestureRecognition::SpritePoints(const Object* sprite) const {
    const SpriteDrawing* d = Find(sprite);
    return d ? &d->points : nullptr;
}

std::vector<LineRenderer*> GestureRecognition::SpriteLines(const Object* sprite) const {
    std::vector<LineRenderer*> out;
    if (const SpriteDrawing* d = Find(sprite))
        for (const StrokeLine& l : d->lines)
            if (LineRenderer* line = l.line.get()) out.push_back(line);
    return out;
}

bool GestureRecognition::IsRecognizing(const Object* sprite) const {
    if (sprite) {
        const SpriteDrawing* d = Find(sprite);
        return d && d->recognizing;
    }
    return std::any_of(sprites_.begin(), sprites_.end(), [](const SpriteDrawing& d) { return d.recognizing; });
}

GestureRecognition::SpriteDrawing* GestureRecognition::Find(const Object* sprite) {
    return const_cast<SpriteDrawing*>(std::as_const(*this).Find(sprite));
}

const GestureRecognition::SpriteDrawing* GestureRecognition::Find(const Object* sprite) const {
    if (!sprite) return nullptr;
    for (const SpriteDrawing& d : sprites_)
        if (d.sprite.get() == sprite) return &d;
    return nullptr;
}

GestureRecognition::StrokeLine GestureRecognition::NewLine() {
    Object* root = Instantiate(linePrefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    LineRenderer* line = root->GetComponentInChildren<LineRenderer>(true);
    if (!line) {
        Log::WarnOnce("GestureRecognition.linePrefab",
                      "GestureRecognition: linePrefab \"" + linePrefab.name +
                          "\" builds no LineRenderer, so strokes are recognised but not drawn; add one to the template");
        Object::Destroy(root);
        return {};
    }
    return {Ref<Object>(root), Ref<LineRenderer>(line)};
}

void GestureRecognition::EndStroke() {
    currentLineRenderer.reset();
    vertexCount = 0;
    strokeOpen_ = false;
}

void GestureRecognition::ForgetDeadSprites() {
    // A destroyed sprite takes its drawing with it; a new object can never inherit it.
    for (SpriteDrawing& d : sprites_)
        if (!d.sprite) DestroyLines(d);
    std::erase_if(sprites_, [](const SpriteDrawing& d) { return !d.sprite; });
    if (!currentSprite && strokeOpen_) EndStroke();
}

void GestureRecognition::DestroyLines(SpriteDrawing& drawing) {
    for (StrokeLine& l : drawing.lines) {
        if (LineRenderer* line = l.line.get()) line->SetPositionCount(0);
        if (Object* root = l.root.get()) Object::Destroy(root);
    }
    drawing.lines.clear();
}

#include "tasks/MarkTheBox/MarkImage.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILine.h"
#include "game/AdsManager.h"
#include "game/MarkRecognizer.h"
#include "game/SoundManager.h"
#include "tasks/MarkTheBox/TestPaper.h"

const Color MarkImage::kTickColor{0, 1, 0, 1};
const Color MarkImage::kCrossColor{1, 0, 0, 1};

void MarkImage::OnPointerDown(PointerEventData& eventData) {
    if (check) return;
    // Under the ad countdown nothing reaches the tasks, a new stroke included.
    if (!AdsManager::interactable) return;
    // A second stroke before the wait is over joins the same drawing (a cross in two lines).
    if (checkTween.IsActive()) checkTween.Kill();
    checkTween = Tween();
    points.clear();
    drag = true;
    ++strokeId;
    if (lineRendererPrefab) {
        Object* o = Instantiate(lineRendererPrefab, gameObject());
        if (UILine* line = o ? o->GetComponent<UILine>() : nullptr) {
            lineRenderer = Ref<UILine>(line);
            lineRendererList.push_back(lineRenderer);
        }
    }
    AddPoint(eventData);
    SoundManager::PlaySfx(markerStrokeAudioClip);
}

void MarkImage::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void MarkImage::OnDrag(PointerEventData& eventData) {
    if (drag && AdsManager::interactable) AddPoint(eventData);
}

void MarkImage::OnPointerUp(PointerEventData&) { EndStroke(); }
void MarkImage::OnPointerExit(PointerEventData&) { EndStroke(); }

void MarkImage::EndStroke() {
    // Only a stroke of this box ends here: a finger that slid in from elsewhere, or the exit
    // that follows every release, must not start a classification of its own.
    if (!drag || check) return;
    drag = false;
    StartCheckTime();
}

void MarkImage::AddPoint(const PointerEventData& eventData) {
    RectTransform* area = imageArea.get();
    glm::vec2 local;
    if (!area || !area->ScreenPointToLocalPoint(eventData.position, local)) return;
    points.push_back(local);
    if (UILine* line = lineRenderer.get()) line->SetPoints(points);
    PPoints.push_back({eventData.position.x, eventData.position.y, strokeId});
}

void MarkImage::StartCheckTime() {
    if (check || PPoints.empty() || checkTween.IsActive()) return;
    Ref<MarkImage> self(this);
    checkTween = Tween::DelayedCall(
        checkTime,
        [self] {
            if (MarkImage* m = self.get()) m->Check();
        },
        true, TweenLink(this));
}

void MarkImage::Check() {
    checkTween = Tween();
    if (check) return;   // classified once per sheet
    GestureResult result;
    if (MarkRecognizer* r = markRecognizer.get()) result = r->Recognize(PPoints);
    lastLabel = std::string(result.label);
    Log::Info(lastLabel + " score " + std::to_string(result.score));
    const bool tick = lastLabel == "Checkmark";
    for (const Ref<UILine>& l : lineRendererList)
        if (UILine* line = l.get()) line->color = tick ? kTickColor : kCrossColor;
    mark = tick;
    SoundManager::PlaySfx(tick ? checkMarkAudioClip : crossAudioClip);
    check = true;
    if (TestPaper* paper = testPaper.get()) paper->CheckMarks();
}

void MarkImage::Clear() {
    for (const Ref<UILine>& l : lineRendererList)
        if (UILine* line = l.get()) Object::Destroy(line->gameObject());
    lineRendererList.clear();
    lineRenderer.reset();
    points.clear();
    PPoints.clear();
    if (checkTween.IsActive()) checkTween.Kill();
    checkTween = Tween();
    drag = false;
    check = false;
    mark = false;
    lastLabel.clear();
}

MarkImage::State MarkImage::state() const {
    if (check) return State::Classified;
    if (drag) return State::Drawing;
    if (checkTween.IsActive()) return State::Pending;
    return State::Empty;
}

const char* MarkImage::StateName(State s) {
    switch (s) {
        case State::Empty: return "empty";
        case State::Drawing: return "drawing";
        case State::Pending: return "pending";
        case State::Classified: return "classified";
    }
    return "empty";
}

/*
 * Turns pointer presses and drags into a clamped value, and the value into anchors for the fill
 * and handle. Pointer positions pass through FollowPointer, SetNormalizedValue and Set, where a
 * change is stored, drawn and announced. Reads clamp again, so a limit changed through the public
 * fields takes effect at once, and LateUpdate redraws to match.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

float Slider::Clamp(float v) const {
    // The limits may be given in either order; std::clamp needs them sorted.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (std::abs(maxValue - minValue) < 1e-12f) return 0;
    // Also holds for a descending range: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    if (next == value()) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

int Slider::axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

bool Slider::reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

RectTransform* Slider::Track() const {
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->gameObject()->parent())
            if (auto* rt = part->gameObject()->parent()->GetComponent<RectTransform>()) return rt;
    return GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    // Reversed at n = 0.25, the fill spans anchors 0.75 to 1 and the handle sits at 0.75.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[a] = reversed() ? 1 - n : 0;
        fill->anchorMax[a] = reversed() ? 1 : n;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1 - n : n;
}

void Slider::FollowPointer(glm::vec2 screen) {
    RectTransform* track = Track();
    glm::vec2 local;
    if (!track || !RectTransform::ScreenPointToLocalPointInRectangle(track, screen, local)) return;
    Rect r = track->GetRect();
    int a = axis();
    float span = a == 0 ? r.width : r.height;
    if (span <= 0) return;
    // On a track 200 wide starting at -100, a pointer at 50 with no grab offset gives 150 / 200 =
    // 0.75, or 0.25 when reversed.
    float n = (local[a] - grabOffset_[a] - r.min()[a]) / span;
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Remembered before FollowPointer can change it, so OnPointerUp can tell a tap that moved the
    // value from one that did not.
    valueAtPress_ = value();
    grabOffset_ = {0, 0};
    RectTransform* handle = handleRect.get();
    RectTransform* track = Track();
    glm::vec2 pointer, centre;
    if (handle && track && handle->Contains(e.position) &&
        RectTransform::ScreenPointToLocalPointInRectangle(track, e.position, pointer) &&
        RectTransform::ScreenPointToLocalPointInRectangle(track, handle->ScreenCenter(), centre)) {
        grabOffset_ = pointer - centre;   // grabbed the knob: no jump
        return;
    }
    FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
    // Read first, because the base handler clears pointerDown_.
    bool tapped = pointerDown_ && pointerInside_ && !e.dragging;
    Selectable::OnPointerUp(e);
    // A switch tapped from 0 to 1 on its track stays at 1; a tap that left the value alone flips
    // it.
    if (toggleOnTap && tapped && IsInteractable() && value() == valueAtPress_)
        SetValue(value() == Clamp(minValue) ? maxValue : minValue);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // A plain slider follows the finger at once; a switch keeps the threshold so a shaky tap
    // still counts as a tap.
    if (!toggleOnTap) e.useDragThreshold = false;
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

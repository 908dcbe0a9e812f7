/*
 * Tracks whether the pointer is down and inside through the four pointer handlers, and turns that
 * state together with `interactable` into a tint. The handlers record the state even while the
 * control is not interactable; IsPressed does the filtering.
 */
#include "engine/ui/Selectable.h"

#include "engine/Object.h"

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

bool Selectable::IsPressed() const { return IsInteractable() && pointerDown_ && pointerInside_; }

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    pointerInside_ = true;   // the press landed on us, whatever the enter order
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

// Writes normalColor directly, even when interactable is false, and drops the press so that
// re-enabling does not show it.
void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.get()) g->tint = colors.normalColor;
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!interactable) g->tint = colors.disabledColor;
    else if (IsPressed()) g->tint = colors.pressedColor;
    else g->tint = colors.normalColor;
}

/*
 * Passes a delivered pointer click, or a direct call, on to onClick while the button is
 * interactable.
 */
#include "engine/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

#pragma once
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A push button: onClick runs when the pointer goes down and comes up on the same button
// (no drag taking the press away), while the button is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks as a tap would (automation); nothing when not interactable.
    void Click();
};

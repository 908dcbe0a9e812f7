#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

// Base of the controls (Button, Slider): interactable, and a tint on the target graphic
// while pressed (the pointer down on it and still over it) or not interactable. A control
// that is not interactable still takes the press, so a tap never falls through it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;   // defaults to the Graphic on this object
    ColorBlock colors;

    // interactable, and on an active object with this component enabled.
    bool IsInteractable() const;
    bool IsPressed() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;   // follows changes of `interactable`

protected:
    void ApplyTint();
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

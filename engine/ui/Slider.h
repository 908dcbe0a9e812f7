#pragma once
#include "engine/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A value between minValue and maxValue set by pressing or dragging along the track. The
// track is the handle's parent rect (or else the fill's parent, or else the slider's own
// rect); a press on the handle itself keeps the value where it is until the pointer moves.
// The fill is stretched to the value and the handle placed at it through their anchors.
//
// As an on/off switch: wholeNumbers over 0..1, and toggleOnTap so that a tap which did
// not move the value (a tap on the knob) flips it, the way a phone's switch behaves.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool toggleOnTap = false;
    UiEvent<float> onValueChanged;   // only when the value actually changes

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();
    void Awake() override;
    void LateUpdate() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    RectTransform* Track() const;
    void FollowPointer(glm::vec2 screen);
    int axis() const;
    bool reversed() const;

    float value_ = 0;
    glm::vec2 grabOffset_{0, 0};
    float valueAtPress_ = 0;
};

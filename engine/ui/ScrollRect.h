#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

// A scroll view: `content` slides inside `viewport` (this object's rect when unset) when
// dragged, and keeps gliding after release with inertia. The normalised position along an
// axis is 0 with the content's left (bottom) edge on the viewport's and 1 with the right
// (top) edges aligned. Clamped movement keeps it in 0..1; content no larger than the
// viewport does not scroll and reads 0. Children such as buttons keep their taps: a press
// that turns into a drag goes to the scroll view and cancels the child's click.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Clamped, Unrestricted };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;   // share of the speed left after one second
    glm::vec2 velocity{0, 0};          // content units per second
    UiEvent<glm::vec2> onValueChanged; // the normalised position, after it moved

    float NormalizedPosition(int axis) const;   // axis 0 horizontal, 1 vertical
    void SetNormalizedPosition(float value, int axis);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    glm::vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void StopMovement() { velocity = {0, 0}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;   // inertia, in unscaled time
    void OnDisable() override;

private:
    // Content and viewport extents along an axis, in the content's parent space.
    bool Extents(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const;
    bool PointerInContentParent(glm::vec2 screen, glm::vec2& out) const;
    bool CanScroll(int axis) const;
    void ClampAxis(int axis, bool stopVelocity);
    void Notify();

    bool dragging_ = false;
    glm::vec2 pointerStart_{0, 0};
    glm::vec2 contentStart_{0, 0};
    glm::vec2 previousPosition_{0, 0};
    bool notified_ = false;
    glm::vec2 lastNotified_{0, 0};
};

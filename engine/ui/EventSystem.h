#pragma once
#include <vector>

#include <glm/vec2.hpp>

class Canvas;
class Engine;
class Graphic;
class Object;

// Routes the pointer to UI handlers once a frame (FrameStage::UiEvents), from the input
// snapshot: hit tests the drawn canvases top-down (higher sortingOrder first, later
// siblings above earlier ones, screen space above world space) against active, enabled,
// raycastTarget graphics, and sends the events to handlers on the hit object or its
// parents, as the usual UI event system does:
//   press:   enter (the hit object and its parents), down, initialize-potential-drag
//   move:    exit / enter as the object under the pointer changes (only while held, as a
//            finger does), begin-drag once past the drag threshold, drag while moving
//   release: up (to the object that took the down), click (when released over that same
//            object and no drag took the press), end-drag, then exit.
// A drag whose target differs from the pressed object (a scroll view under a button)
// sends the pressed object its up and cancels its click.
class EventSystem {
public:
    static void Install(Engine& engine);
    static void Process();   // the frame's routing; the UiEvents stage calls it

    // The pointer is over a UI raycast target (or UI input is blocked or a modal canvas is
    // up), as seen when this frame's events were routed, before any handler ran. Game code
    // that reads Input directly uses it to ignore taps meant for the UI.
    static bool IsPointerOverUI();
    // The current press (held, or released this frame) began over the UI.
    static bool PressBeganOverUI();

    // Blocks all UI input: a press in progress is let go (up and end-drag, no click).
    static void SetInputBlocked(bool blocked);
    static bool inputBlocked();
    // While a modal canvas is drawn only it (and the canvases inside it) gets input. Modals
    // stack; popping removes that canvas wherever it is in the stack.
    static void PushModal(Canvas* canvas);
    static void PopModal(Canvas* canvas);
    static Canvas* activeModal();

    // Distance a press must move before it becomes a drag, in reference-canvas units.
    static float dragThreshold();
    static void SetDragThreshold(float referenceUnits);

    // The raycast targets under a screen point, topmost first (modal rules applied).
    static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    static Graphic* Raycast(glm::vec2 screenPoint);

    static Object* pressedObject();
    static Object* dragObject();
    static Object* hoveredObject();
};

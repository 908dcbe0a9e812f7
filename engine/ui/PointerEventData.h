#pragma once
#include <glm/vec2.hpp>

#include "engine/Ref.h"

class Object;

// What a pointer handler is told. Positions are screen pixels, origin bottom left, y up.
struct PointerEventData {
    int pointerId = 0;              // the one pointer: the finger, or the mouse acting as it
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};          // movement since the previous frame
    glm::vec2 pressPosition{0, 0};
    bool dragging = false;          // a drag has begun (moved past the drag threshold)
    bool eligibleForClick = false;  // cleared once a drag takes the press away
    bool useDragThreshold = true;   // an initialize-potential-drag handler may clear it
    Ref<Object> pointerEnter;       // the object under the pointer (deepest hit)
    Ref<Object> pointerPress;       // the object that took the press
    Ref<Object> pointerDrag;        // the object receiving drag events
};

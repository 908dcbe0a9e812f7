#pragma once
#include "engine/ui/PointerEventData.h"

// Every frame the held pointer moves once the drag has begun.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

#pragma once
#include "engine/ui/PointerEventData.h"

// Sent to the drag target when the press lands, before any drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

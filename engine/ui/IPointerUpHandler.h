/*
 * Goes to whichever object took the down, even if released elsewhere.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

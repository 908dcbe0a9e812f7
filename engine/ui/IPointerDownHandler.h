/*
 * For components that react as soon as a press lands.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

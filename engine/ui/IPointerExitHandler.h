/*
 * Told when the held pointer leaves, or when it is released.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

/*
 * Told when the held pointer comes onto the object or its children.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

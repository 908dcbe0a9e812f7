/*
 * Tells a component that its drag has started, before OnDrag follows.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

/*
 * Tells the drag target that its drag is over, however it ended.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

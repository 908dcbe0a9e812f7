#pragma once
#include "engine/ui/PointerEventData.h"

// Down and up on the same object, with no drag taking the press away in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

#pragma once
// Pointer handler interfaces. A component that implements one receives that event for its
// object; the event system looks for the handler on the object under the pointer, then on
// its parents, the way the usual UI event system bubbles.
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

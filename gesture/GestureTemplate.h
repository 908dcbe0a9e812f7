#pragma once
#include <string>
#include <vector>

#include "gesture/GesturePoint.h"

// A labelled drawing as authored, before normalisation.
struct GestureTemplate {
    std::string label;
    std::vector<GesturePoint> points;
};

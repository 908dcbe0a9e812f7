#pragma once
#include <string>
#include <vector>

#include "gesture/Point.h"

// A labelled drawing as authored, before normalisation.
struct GestureTemplate {
    std::string label;
    std::vector<Point> points;
};

#pragma once
#include <limits>
#include <string_view>

// The outcome of one classification.
struct GestureResult {
    // The nearest template's label, or "No match". Points into the recognizer's own labels:
    // copy it if it must outlive a change to the recognizer's templates.
    std::string_view label = "No match";
    // max(1 - distance / 2, 0); 0 with no match. Only informative: callers decide on the label.
    float score = 0;
    // Greedy cloud-matching distance to the nearest template; +inf with no match.
    float distance = std::numeric_limits<float>::infinity();
    // Index of the nearest template in load order, or -1.
    int templateIndex = -1;
};

/*
 * Derives the point from TextAnchor's row order: MiddleRight, 5, gives (1, 0.5).
 */
#include "engine/ui/Text.h"

glm::vec2 Text::AlignmentPoint(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

#pragma once
#include <glm/vec2.hpp>

// How a UI rectangle sits in its parent, in reference-canvas units (the portrait canvas is
// 1080 x 1920). Screens are authored in code, so these builders cover the usual cases.
struct RectLayout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // A fixed-size rect whose pivot (by default the same normalised point as the anchor)
    // sits at the normalised point `anchor` of the parent, moved by `offset`.
    // At({1, 1}, {-20, -20}, {200, 80}) is a 200x80 rect 20 units in from the top-right corner.
    static RectLayout At(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) { return At(anchor, offset, size, anchor); }
    static RectLayout At(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot) {
        RectLayout l;
        l.anchorMin = l.anchorMax = anchor;
        l.pivot = pivot;
        l.anchoredPosition = offset;
        l.sizeDelta = size;
        return l;
    }
    // A fixed-size rect centred on the parent's centre plus `offset`.
    static RectLayout Centered(glm::vec2 offset, glm::vec2 size) { return At({0.5f, 0.5f}, offset, size); }
    // Fills the parent less the given insets.
    static RectLayout Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        RectLayout l;
        l.anchorMin = {0, 0};
        l.anchorMax = {1, 1};
        l.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
        l.sizeDelta = {-(left + right), -(bottom + top)};
        return l;
    }
    // A rect given the way layout mock-ups give it: x, y of its top-left corner measured
    // from the parent's top-left corner, y growing downwards; anchored to that corner.
    static RectLayout TopLeft(float x, float y, float width, float height) {
        return At({0, 1}, {x, -y}, {width, height}, {0, 1});
    }
};

#pragma once
#include <string>

#include "engine/ui/Graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label. The renderer rasterises it into the rect: fontSize is the line height in
// reference units, `wrap` breaks lines at the rect's width, and text that does not fit is
// shrunk down to minFontSize when bestFit is on. Labels are not raycast targets by default,
// so they never steal a tap from the button or box beneath them.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 12;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
    void PopulateMesh(UiMesh&) const override {}   // glyphs come from the renderer
    // Normalised anchor point of the alignment within the rect: (0, 1) is upper left.
    static glm::vec2 AlignmentPoint(TextAnchor a);
};

#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiMesh.h"

class Canvas;
class Graphic;
class GlRenderer;
class Text;

// Draws the UI layers bottom first (world-space canvases, then screen-space ones by
// sortingOrder): each graphic's mesh with its sprite, text labels rasterised at the size
// they appear on screen, clipped by their masks; screen-space layers stay inside the
// letterboxed reference canvas.
class UiRenderer {
public:
    explicit UiRenderer(GlRenderer& gl) : gl_(gl) {}
    void Draw(int width, int height);
    // One line of white text on a dark strip at the top left, over everything.
    void DrawOverlayLabel(const std::string& text, int width, int height);

private:
    void DrawLayer(Canvas& layer, int width, int height);
    void DrawText(const Text& text, const glm::mat4& localToScreen, bool screenSpace);
    std::optional<glm::ivec4> ClipBox(const Graphic& g, std::optional<glm::ivec4> layerBox) const;

    GlRenderer& gl_;
    UiMesh mesh_;
    std::vector<Graphic*> graphics_;
    glm::mat4 pixelToClip_{1};
};

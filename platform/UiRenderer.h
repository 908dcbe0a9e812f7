#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiMesh.h"
#include "platform/FrameDamage.h"
#include "platform/SpriteBatch.h"

class Canvas;
class Graphic;
class GlRenderer;
class Text;

// Draws the UI layers bottom first (world-space canvases, then screen-space ones by
// sortingOrder): each graphic's mesh with its sprite, text labels rasterised at the size
// they appear on screen, clipped by their masks; screen-space layers stay inside the
// letterboxed reference canvas. A frame's UI is collected first (so the renderer knows what
// changed on screen) and then drawn, all of it or only inside a box.
class UiRenderer {
public:
    explicit UiRenderer(GlRenderer& gl) : gl_(gl) {}
    // Lays out the canvases (when asked) and lists the frame's UI, each draw added to `damage`; the
    // overlay label (one line of white text on a dark strip at the top left, over
    // everything) comes last when not empty.
    void Collect(int width, int height, bool canvases, const std::string& overlayLabel, FrameDamage& damage);
    // Draws what was collected; with a box, only the pixels inside it.
    void Draw(std::optional<glm::ivec4> only);

private:
    struct Layer {
        glm::mat4 toClip;
        bool screenSpace;
    };
    struct Piece {   // a run of triangles with one texture and one clip
        size_t layer;
        std::optional<glm::ivec4> clip;
        GLuint texture;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    void CollectLayer(Canvas& layer, int width, int height);
    void CollectText(const Text& text, const glm::mat4& localToScreen, bool screenSpace, std::optional<glm::ivec4> clip);
    void CollectOverlayLabel(const std::string& text, int width, int height);
    void AddPiece(std::optional<glm::ivec4> clip, GLuint texture, uint64_t stamp, const SpriteBatch::Vertex* v,
                  size_t vertexCount, const uint32_t* indices, size_t indexCount);
    std::optional<glm::ivec4> ClipBox(const Graphic& g, std::optional<glm::ivec4> layerBox) const;

    GlRenderer& gl_;
    UiMesh mesh_;
    std::vector<Graphic*> graphics_;
    std::vector<Layer> layers_;
    std::vector<Piece> pieces_;
    std::vector<SpriteBatch::Vertex> vertices_, scratch_;
    std::vector<uint32_t> indices_;
    FrameDamage* damage_ = nullptr;
    int width_ = 0, height_ = 0;
};

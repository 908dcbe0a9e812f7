#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "platform/FrameDamage.h"
#include "platform/FrameTarget.h"
#include "platform/GlProgram.h"
#include "platform/GpuMeshCache.h"
#include "platform/GpuTextureCache.h"
#include "platform/SpriteBatch.h"
#include "platform/TextRasterizer.h"
#include "platform/TextTextureCache.h"

class Camera;
class Material;
class Mesh;
class Texture2D;
class MeshRenderer;
class UiRenderer;

// Draws one frame of the loaded scenes with the main camera into an off-screen target:
// opaque meshes, then transparent meshes, particles and lines back to front, then
// overlay materials, then the UI layers in their sorting order. Needs a current GL
// ES 3.0 or GL 3.3 core context for its whole life.
class GlRenderer {
public:
    struct Stats {
        size_t meshesDrawn = 0, transparentDrawn = 0, spriteDrawCalls = 0, graphicsDrawn = 0, textsDrawn = 0;
        size_t meshTriangles = 0;
        float redrawnShare = 1;   // of the scene's pixels, drawn again (the rest kept from the last frame)
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // True for the names of CPU rasterisers (llvmpipe, SwiftShader, ...).
    static bool IsSoftwareRenderer(const std::string& rendererName);
    // The renderer's name: GL_RENDERER, or in a browser the GPU behind WebGL where it is told.
    static std::string RendererName();
    // Compiles the shaders (multisampling off on a software renderer); false with `error` when the context cannot run them.
    bool Init(bool gles, int samples, std::string& error);
    // One frame at this size (pixels) into the off-screen target, then onto `windowFramebuffer`.
    void RenderFrame(int width, int height, unsigned windowFramebuffer = 0);
    // The last frame, bottom row first, RGBA.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    const Stats& stats() const { return stats_; }
    // Every frame's scene drawn whole (to compare looks and costs), or only what changed in it since the last.
    void SetRedrawAll(bool all) { redrawAll_ = all; }
    // The 3D scene's scale on each axis, 1 for full size (a software renderer starts smaller).
    void SetSceneScale(float scale) { sceneScale_ = scale > 0 && scale <= 1 ? scale : 1; }
    float sceneScale() const { return sceneScale_; }
    int samples() const { return samples_; }
    void SetOverlayText(std::string text) { overlayText_ = std::move(text); }
    const std::string& overlayText() const { return overlayText_; }
    uint64_t frame() const { return frame_; }
    GpuMeshCache& meshes() { return meshes_; }
    GpuTextureCache& textures() { return textures_; }
    TextRasterizer& text() { return text_; }
    TextTextureCache& textTextures() { return textTextures_; }
    GlProgram& spriteProgram() { return sprite_; }
    SpriteBatch& batch() { return batch_; }
    Stats& mutableStats() { return stats_; }

private:
    struct Item;
    // One frame into `windowFramebuffer`, or into the kept buffer only (for reading it back).
    void DrawFrame(int width, int height, unsigned windowFramebuffer, bool keptOnly);
    // Lists the scene's draws in order, each added to the scene's damage; false when there is
    // nothing to draw.
    bool CollectScene(Camera& camera);
    // Uploads what a draw needs, and works out its fingerprint and the pixels it can touch.
    void Prepare(Item& item, const glm::vec3& cameraPosition);
    void BuildSprites(Item& item, const glm::vec3& cameraPosition);
    // Draws the listed scene (only inside `only`, in the scene's pixels, when given) and
    // stretches it over the frame when it has a buffer of its own.
    void DrawScene(std::optional<FrameDamage::Box> only, bool worldUi, Color clear);
    void DrawMesh(const Item& item);
    void DrawSprites(const Item& item);
    void SetMaterial(const Material& m, bool opaque, GLuint mainTexture, GLuint maskTexture);
    // Scissors drawing to the box; nullopt draws everywhere.
    static void Clip(std::optional<FrameDamage::Box> box);
    // A mesh's bounds, worked out again only when its geometry changed (each is a walk over
    // its vertices), however many renderers share it. `owner` keeps the mesh alive.
    struct Bounds {
        glm::vec3 min, max;
    };
    const Bounds& MeshBounds(const Mesh& mesh, const std::shared_ptr<const void>& owner);
    // How tall the mesh's bounds appear on screen, in pixels.
    float ScreenHeight(const Bounds& bounds, const glm::mat4& model, const Camera& camera) const;
    void UseMeshProgram(const Material& m);
    const std::shared_ptr<Texture2D>& SoftDot();
    // The 3D scene's share of the frame's size on each axis (the UI is always drawn full size).
    float SceneScale(int height) const;

    bool gles_ = true;
    int samples_ = 4;
    float sceneScale_ = 1;   // the scene's scale for a frame up to 960 pixels tall; larger frames scale further
    uint64_t frame_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    FrameTarget target_;
    GlProgram mesh_, plainMesh_, sprite_;
    GlProgram* meshProgram_ = &mesh_;   // the one SetMaterial and DrawMesh set uniforms on
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    TextRasterizer text_;
    TextTextureCache textTextures_{text_};
    SpriteBatch batch_;
    std::unique_ptr<UiRenderer> ui_;
    std::shared_ptr<Material> defaultMaterial_;
    std::shared_ptr<Texture2D> softDot_;
    glm::vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    Stats stats_;
    std::string overlayText_;
    std::vector<Item> opaque_, transparent_, overlay_;   // this frame's scene, in drawing order
    glm::mat4 viewProjection_{1};
    FrameDamage sceneDamage_;
    std::optional<FrameDamage::Box> clip_;   // the scene's scissor box while it is drawn
    bool redrawAll_ = false;
    std::vector<SpriteBatch::Vertex> spriteVertices_;
    std::vector<uint32_t> spriteIndices_;
    struct KnownBounds {
        std::weak_ptr<const void> owner;   // a new mesh at the same address is not this one
        uint64_t version = 0;
        size_t vertexCount = 0;
        Bounds bounds;
    };
    std::unordered_map<const Mesh*, KnownBounds> bounds_;
    // The main light this frame.
    glm::vec3 lightDirection_{0, -1, 0}, lightColor_{1, 1, 1}, ambient_{0.35f, 0.35f, 0.4f};
};

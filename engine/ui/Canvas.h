#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. Everything below it is laid out on the portrait reference canvas
// (1080 x 1920 units). A screen-space canvas is scaled uniformly to fit inside the window
// (scale = min(width / 1080, height / 1920)) and centred, so the whole reference canvas is
// always visible and a tap maps to the same reference point in any window shape; the
// rest of the window (bars above and below, or left and right) is letterbox, where no UI
// is drawn or hit. A world-space canvas sits in the scene through its object's transform
// (one reference unit = one local unit of the canvas object) and is seen through a camera.
//
// `enabled` means drawn and hit-tested. A canvas below another canvas is nested: it is laid
// out like any element and hides its subtree when disabled; with overrideSorting it forms
// a layer of its own with its own sortingOrder. Higher sortingOrder is drawn later (on
// top); equal orders keep creation order; screen-space canvases are above world-space ones.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;
    // Every canvas on an active object, in creation order (the per-frame query; no scan).
    static std::vector<Canvas*> ActiveCanvases();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;                 // nested canvases only
    glm::vec2 referenceResolution{1080, 1920};    // root screen-space canvases only
    Ref<Camera> worldCamera;                      // world space; null means the main camera

    static constexpr glm::vec2 kReferenceResolution{1080, 1920};
    // When set, a root screen-space canvas takes the window's shape: the reference canvas
    // still fits inside at the same scale, and the extra room around it (the sides of a
    // landscape window) belongs to the canvas, so stretched parts cover the window and
    // corner anchors reach its corners. When clear, that room is letterbox.
    static inline bool expandToWindow = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // A layer: a root canvas, or a nested canvas with overrideSorting.
    bool isLayer() const;
    // The layer whose draw list holds this canvas's graphics.
    Canvas* layer() const;

    // Screen pixels per reference unit for a screen-space canvas.
    float scaleFactor() const;
    // Where the reference canvas lies on screen (pixels); the rest is letterbox.
    Rect pixelRect() const;
    // The root canvas's rect in its own space (relative to its centre for screen space).
    Rect canvasRect() const;
    // Canvas space (the root canvas object's local space) to screen pixels, homogeneous:
    // for world space, through the camera (w is the clip w; negative behind the camera).
    // False when a world-space canvas has no camera.
    bool CanvasToScreen(glm::mat4& out) const;

    // Enabled, on an active object, and no enclosing canvas disabled.
    bool IsDrawn() const;

    // This layer's graphics in draw order: parents before children, earlier siblings before
    // later ones. Inactive objects, disabled graphics and hidden nested canvases are left out.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // This layer's raycast targets under a screen point, topmost first, appended to `out`:
    // one walk down the tree, skipping what enclosing Masks clip away.
    void Raycast(glm::vec2 screenPoint, std::vector<Graphic*>& out) const;
    // Writes every RectTransform's layout into its transform (anchored positions into local
    // positions) down the tree, so transform reads and tweens see current positions.
    void UpdateLayout();

    // The drawn layers, bottom first: world-space ones, then screen-space ones, each by
    // sortingOrder and then creation order.
    static std::vector<Canvas*> SortedLayers();
    // Layout of every root canvas; the event system runs it each frame before hit tests.
    static void UpdateAllLayouts();

    // Fit-inside scaling of a reference size into a window.
    static float FitScale(glm::vec2 reference, glm::vec2 window);
    static Rect FitRect(glm::vec2 reference, glm::vec2 window);
};

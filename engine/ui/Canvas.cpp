/*
 * Works out where a UI tree lies on screen, which graphics each layer draws and in what order, and
 * which of them a screen point hits. Scale, mode and camera are read from the root canvas, so
 * nested canvases share its mapping to pixels. The two tree walks, for drawing and for hits, visit
 * objects in the same order and stop at nested canvases that are disabled or form their own layer.
 * A registry of canvases, filled on construction and emptied on destruction, feeds the static
 * queries.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

namespace {
Canvas* CanvasAbove(const Object* o) {
    return o && o->parent() ? UiSpace::NearestCanvas(o->parent()) : nullptr;
}

// layerRoot exempts the starting canvas from the layer check; without it a nested canvas with
// overrideSorting would reject itself and draw nothing.
void Collect(const Object* o, bool layerRoot, std::vector<Graphic*>& out) {
    if (!o->activeInHierarchy() || o->destroyRequested()) return;
    if (!layerRoot)
        if (auto* c = UiSpace::Find<Canvas>(o))
            if (!c->enabled() || c->overrideSorting) return;   // hidden, or drawn as its own layer
    for (auto& comp : o->components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled()) out.push_back(g);
    for (auto& ch : o->children()) Collect(ch.get(), false, out);
}

struct HitWalk {
    glm::vec2 point;
    std::vector<Graphic*> hits;   // in draw order
};

// toScreen maps this object's local space to pixels and rect is its layout in that space. Both are
// derived from the parent's on the way down, so one walk needs no lookups back up the tree.
void RaycastNode(const Object* o, bool layerRoot, const glm::mat4& toScreen, const Rect& rect, HitWalk& w) {
    if (!o->activeInHierarchy() || o->destroyRequested()) return;
    Mask* mask = nullptr;
    bool hasRect = false;
    for (auto& comp : o->components()) {
        const std::type_info& t = typeid(*comp);
        if (t == typeid(Canvas)) {
            auto* cv = static_cast<Canvas*>(comp.get());
            if (!layerRoot && (!cv->enabled() || cv->overrideSorting)) return;
        } else if (t == typeid(Mask)) {
            if (comp->enabled()) mask = static_cast<Mask*>(comp.get());
        } else if (t == typeid(RectTransform)) {
            hasRect = true;
        }
    }
    glm::vec2 local;
    bool mapped = UiSpace::ScreenToPlane(toScreen, w.point, local);
    bool inside = mapped && rect.Contains(local);
    // A miss drops the mask's own graphics too. Without a mask the walk goes on even when the
    // point is outside, because children may stick out of their parent's rect.
    if (mask && hasRect && !inside) return;   // everything below is clipped away here
    if (inside)
        for (auto& comp : o->components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && g->raycastTarget)
                w.hits.push_back(g);
    for (auto& ch : o->children()) {
        if (!ch->activeSelf()) continue;
        Rect childRect = UiSpace::LayoutChild(ch.get(), rect);
        // The child's matrix goes on the right: a point is taken from child to parent space first,
        // then to the screen.
        RaycastNode(ch.get(), false, toScreen * ch->transform.LocalMatrix(), childRect, w);
    }
}
}  // namespace

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<Graphic*>& out) const {
    const Object* o = gameObject();
    if (!o) return;
    const Canvas* root = rootCanvas();
    // In overlay mode a point in the letterbox hits nothing, even where a graphic reaches beyond
    // the reference area.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay && !root->pixelRect().Contains(screenPoint)) return;
    Rect rect;
    glm::mat4 local, toScreen;
    UiSpace::Resolve(o, &rect, &local);
    if (!CanvasToScreen(toScreen)) return;
    HitWalk w{screenPoint, {}};
    RaycastNode(o, true, toScreen * local, rect, w);
    // The walk gathers hits in draw order, so reading them backwards puts the topmost first.
    // Appending keeps hits already in `out` ahead of these.
    out.insert(out.end(), w.hits.rbegin(), w.hits.rend());
}

bool Canvas::isRootCanvas() const { return CanvasAbove(gameObject()) == nullptr; }

// Falls back to this canvas when no root is found, so callers use the result without a null check.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = UiSpace::RootCanvas(gameObject());
    return root ? root : const_cast<Canvas*>(this);
}

bool Canvas::isLayer() const { return isRootCanvas() || overrideSorting; }

// A canvas with none above it counts as a layer, so the climb ends at the root at the latest.
Canvas* Canvas::layer() const {
    for (const Canvas* c = this; c;) {
        if (c->isLayer()) return const_cast<Canvas*>(c);
        c = CanvasAbove(c->gameObject());
    }
    return const_cast<Canvas*>(this);
}

// The smaller ratio wins, so both sides fit: 1080 x 1920 in a 1920 x 1080 window gives min(1.78,
// 0.5625) = 0.5625. An empty reference size gives 1 rather than a division by zero.
float Canvas::FitScale(glm::vec2 reference, glm::vec2 window) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::max(0.0f, std::min(window.x / reference.x, window.y / reference.y));
}

// Halves the spare room on each axis: at scale 0.5625 in a 1920 x 1080 window the size is 607.5 x
// 1080, placed at x = 656.25, y = 0.
Rect Canvas::FitRect(glm::vec2 reference, glm::vec2 window) {
    float s = FitScale(reference, window);
    glm::vec2 size = reference * s;
    return {(window.x - size.x) * 0.5f, (window.y - size.y) * 0.5f, size.x, size.y};
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return FitScale(root->referenceResolution, glm::vec2(Screen::width, Screen::height));
}

Rect Canvas::pixelRect() const {
    const Canvas* root = rootCanvas();
    if (expandToWindow && root->renderMode == RenderMode::ScreenSpaceOverlay)
        return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return FitRect(root->referenceResolution, glm::vec2(Screen::width, Screen::height));
}

Rect Canvas::canvasRect() const {
    const Canvas* root = rootCanvas();
    // The origin sits at the pivot: size 200 x 100 with pivot (0.5, 0.5) gives a rect from (-100,
    // -50).
    if (root->renderMode == RenderMode::WorldSpace)
        if (auto* rt = UiSpace::Find<RectTransform>(root->gameObject()))
            return {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
    glm::vec2 ref = root->referenceResolution;
    // Dividing the window by the scale gives its size in reference units: 1920 x 1080 at 0.5625
    // becomes about 3413 x 1920. The k > 0 test covers a window with a zero side.
    if (float k = scaleFactor(); expandToWindow && k > 0)
        ref = glm::vec2(Screen::width, Screen::height) / k;   // at least the reference size
    return {-ref.x * 0.5f, -ref.y * 0.5f, ref.x, ref.y};
}

bool Canvas::CanvasToScreen(glm::mat4& out) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) {
        float s = scaleFactor();
        glm::vec2 c = pixelRect().center();
        out = glm::mat4(1);
        out[0][0] = out[1][1] = out[2][2] = s;
        // The translation puts the canvas origin at the centre of the pixel rect, matching
        // canvasRect, which is centred on zero.
        out[3] = glm::vec4(c, 0, 1);
        return true;
    }
    Camera* cam = root->worldCamera.get();
    if (!cam) cam = Camera::main();
    if (!cam) return false;
    float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    // Takes clip x from -1..1 to 0..w, and y likewise. The shift is multiplied by clip w, so it
    // still holds when the caller divides by w afterwards.
    glm::mat4 viewport(1);
    viewport[0][0] = w * 0.5f;
    viewport[1][1] = h * 0.5f;
    viewport[3] = glm::vec4(w * 0.5f, h * 0.5f, 0, 1);
    out = viewport * cam->ProjectionMatrix() * cam->ViewMatrix() * root->gameObject()->transform.LocalToWorld();
    return true;
}

bool Canvas::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    // Nested layers are listed apart from their parents, so a disabled canvas further up has to be
    // looked for here.
    for (Canvas* c = CanvasAbove(gameObject()); c; c = CanvasAbove(c->gameObject()))
        if (!c->enabled()) return false;
    return true;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    if (gameObject()) Collect(gameObject(), true, out);
}

void Canvas::UpdateLayout() {
    Object* o = gameObject();
    if (!o) return;
    Rect r;
    UiSpace::Resolve(o, &r, nullptr);
    UiSpace::LayoutTree(o, r);
}

namespace {
// Registered from construction, so the list keeps creation order.
ComponentRegistry<Canvas>& AllCanvases() {
    // Created on first use, so it exists even for a canvas constructed during static
    // initialisation.
    static ComponentRegistry<Canvas> registry;
    return registry;
}
}  // namespace

Canvas::Canvas() { AllCanvases().Add(this); }
Canvas::~Canvas() { AllCanvases().Remove(this); }

// Disabled canvases are included, since only the object's state is tested; SortedLayers filters
// them out through IsDrawn.
std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    AllCanvases().ForEach([&](Canvas* c) {
        Object* o = c->gameObject();
        if (o && o->activeInHierarchy() && !o->destroyRequested()) out.push_back(c);
    });
    return out;
}

std::vector<Canvas*> Canvas::SortedLayers() {
    std::vector<Canvas*> layers;
    for (Canvas* c : ActiveCanvases())
        if (c->isLayer() && c->IsDrawn()) layers.push_back(c);
    // The sort must be stable: ActiveCanvases delivers creation order, and that order decides
    // between equal sortingOrder values.
    std::stable_sort(layers.begin(), layers.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bo = b->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return bo;   // world space first
        return a->sortingOrder < b->sortingOrder;
    });
    return layers;
}

// Nested canvases are skipped because their root's layout pass already goes down through them.
void Canvas::UpdateAllLayouts() {
    for (Canvas* c : ActiveCanvases())
        if (c->isRootCanvas()) c->UpdateLayout();
}

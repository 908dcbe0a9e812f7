/*
 * Supplies the default quad, hit test and clip list that canvas graphics share. Both drawing and
 * hit testing rest on the object's RectTransform, so without one the mesh stays empty and the
 * raycast misses.
 */
#include "engine/ui/Graphic.h"

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

RectTransform* Graphic::rectTransform() const { return gameObject() ? UiSpace::Find<RectTransform>(gameObject()) : nullptr; }

Canvas* Graphic::canvas() const {
    Canvas* c = UiSpace::NearestCanvas(gameObject());
    return c ? c->layer() : nullptr;
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    Color c = DrawColor();
    uint32_t bl = mesh.Add(r.min(), {0, 0}, c);
    uint32_t tl = mesh.Add({r.x, r.y + r.height}, {0, 1}, c);
    uint32_t tr = mesh.Add(r.max(), {1, 1}, c);
    uint32_t br = mesh.Add({r.x + r.width, r.y}, {1, 0}, c);
    mesh.AddQuad(bl, tl, tr, br);
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    auto* rt = rectTransform();
    if (!rt || !rt->Contains(screenPoint)) return false;
    // A point inside the rect still misses if one enclosing mask excludes it, so hidden parts of
    // scrolled content take no taps.
    for (RectTransform* clip : ClippingRects())
        if (!clip->Contains(screenPoint)) return false;
    return true;
}

bool Graphic::IsPainted() const {
    auto* m = GetComponent<Mask>();
    return !m || !m->enabled() || m->showMaskGraphic;
}

// Walks from this object upwards, so a Mask on the graphic's own object counts too. The root
// canvas ends the walk only after its own Mask has been collected; disabled masks are passed over.
std::vector<RectTransform*> Graphic::ClippingRects() const {
    std::vector<RectTransform*> out;
    for (const Object* o = gameObject(); o; o = o->parent()) {
        if (auto* m = UiSpace::Find<Mask>(o); m && m->enabled())
            if (auto* rt = UiSpace::Find<RectTransform>(o)) out.push_back(rt);
        if (auto* c = UiSpace::Find<Canvas>(o); c && c->isRootCanvas()) break;
    }
    return out;
}

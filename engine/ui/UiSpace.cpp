#include "engine/ui/UiSpace.h"

#include <cmath>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

Canvas* UiSpace::NearestCanvas(const Object* o) {
    for (; o; o = o->parent())
        if (auto* c = Find<Canvas>(o)) return c;
    return nullptr;
}

Canvas* UiSpace::RootCanvas(const Object* o) {
    Canvas* root = nullptr;
    for (; o; o = o->parent())
        if (auto* c = Find<Canvas>(o)) root = c;
    return root;
}

Rect UiSpace::LayoutChild(const Object* child, const Rect& parentRect) {
    auto* rt = Find<RectTransform>(child);
    if (!rt) return parentRect;
    glm::vec2 span = parentRect.size() * (rt->anchorMax - rt->anchorMin);
    glm::vec2 size = span + rt->sizeDelta;
    glm::vec2 anchorRef = parentRect.min() + parentRect.size() * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot);

    // Fold outside moves of localPosition back into anchoredPosition, then write it out.
    // Layout output, like a cache: written even through const queries.
    glm::vec3& lp = const_cast<Object*>(child)->transform.localPosition;
    glm::vec2 local(lp.x, lp.y);
    const Object* parent = child->parent();
    if (!rt->laidOut_) {
        // A position given before the first layout (Instantiate at a point) places the pivot.
        if (local != glm::vec2(0)) rt->anchoredPosition = local - anchorRef;
    } else if (rt->layoutParent_ != parent) {
        rt->anchoredPosition = local - anchorRef;   // re-parented: stay where SetParent put it
    } else if (local != rt->written_) {
        rt->anchoredPosition += local - rt->written_;
    }
    glm::vec2 now = anchorRef + rt->anchoredPosition;
    lp.x = now.x;
    lp.y = now.y;
    rt->written_ = now;
    rt->layoutParent_ = parent;
    rt->laidOut_ = true;
    return {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
}

void UiSpace::LayoutTree(const Object* o, const Rect& rect) {
    for (auto& ch : o->children()) {
        if (!ch->activeSelf() || ch->destroyRequested()) continue;
        LayoutTree(ch.get(), LayoutChild(ch.get(), rect));
    }
}

Canvas* UiSpace::Resolve(const Object* o, Rect* rect, glm::mat4* localToCanvas) {
    // The chain from o up to the outermost canvas (or the scene root when there is none).
    std::vector<const Object*> chain;
    size_t rootIndex = 0;
    Canvas* root = nullptr;
    for (const Object* cur = o; cur; cur = cur->parent()) {
        chain.push_back(cur);
        if (auto* c = Find<Canvas>(cur)) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) rootIndex = chain.size() - 1;

    Rect r;
    if (root) r = root->canvasRect();
    else r = LayoutChild(chain[rootIndex], Rect{});
    glm::mat4 m(1);
    for (size_t i = rootIndex; i-- > 0;) {
        r = LayoutChild(chain[i], r);
        m = m * chain[i]->transform.LocalMatrix();
    }
    if (rect) *rect = r;
    if (localToCanvas) *localToCanvas = m;
    return root;
}

bool UiSpace::LocalToScreen(const Object* o, glm::mat4& out) {
    glm::mat4 local;
    Canvas* root = Resolve(o, nullptr, &local);
    glm::mat4 toScreen;
    if (!root || !root->CanvasToScreen(toScreen)) return false;
    out = toScreen * local;
    return true;
}

bool UiSpace::ScreenToPlane(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) {
    // A point (x, y, 0, 1) maps to (sx, sy) through the 3x3 homography of columns and rows
    // x, y, w of the matrix; its inverse brings the screen point back onto the plane.
    glm::mat3 h(m[0][0], m[0][1], m[0][3],
                m[1][0], m[1][1], m[1][3],
                m[3][0], m[3][1], m[3][3]);
    float det = glm::determinant(h);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    glm::vec3 p = glm::inverse(h) * glm::vec3(screen, 1);
    // p.z is 1 / w of the hit point: not positive means behind the camera.
    if (!(p.z > 1e-12f)) return false;
    local = glm::vec2(p) / p.z;
    return std::isfinite(local.x) && std::isfinite(local.y);
}

glm::vec2 UiSpace::Project(const glm::mat4& m, glm::vec2 local) {
    glm::vec4 s = m * glm::vec4(local, 0, 1);
    if (std::abs(s.w) < 1e-12f) return glm::vec2(s);
    return glm::vec2(s) / s.w;
}

bool UiSpace::ScreenToLocal(const Object* o, glm::vec2 screen, glm::vec2& local) {
    glm::mat4 m;
    return LocalToScreen(o, m) && ScreenToPlane(m, screen, local);
}

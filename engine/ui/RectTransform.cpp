/*
 * Answers layout, size and hit questions for a UI rectangle. Nearly every query goes through
 * UiSpace::Resolve, which fills in the rect, the local-to-canvas matrix or both, so results follow
 * the current fields rather than a copy kept here. Screen queries then add the root canvas's own
 * mapping on top.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSpace.h"

void RectTransform::Apply(const RectLayout& l) {
    anchorMin = l.anchorMin;
    anchorMax = l.anchorMax;
    pivot = l.pivot;
    anchoredPosition = l.anchoredPosition;
    sizeDelta = l.sizeDelta;
}

Rect RectTransform::GetRect() const {
    Rect r;
    UiSpace::Resolve(gameObject(), &r, nullptr);
    return r;
}

void RectTransform::SetSize(glm::vec2 s) {
    Rect parentRect;
    // Without a parent the parent size stays zero and sizeDelta becomes the size itself. With
    // anchors spanning a parent 1000 wide, asking for 300 stores -700.
    if (Object* p = gameObject()->parent()) UiSpace::Resolve(p, &parentRect, nullptr);
    sizeDelta = s - parentRect.size() * (anchorMax - anchorMin);
}

Canvas* RectTransform::canvas() const { return UiSpace::NearestCanvas(gameObject()); }

bool RectTransform::LocalToScreenMatrix(glm::mat4& out) const { return UiSpace::LocalToScreen(gameObject(), out); }

glm::mat4 RectTransform::LocalToCanvas() const {
    glm::mat4 m(1);
    UiSpace::Resolve(gameObject(), nullptr, &m);
    return m;
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    glm::mat4 m;
    // Without a screen mapping the point comes back unchanged; LocalToScreenMatrix is the call
    // that reports the failure.
    if (!LocalToScreenMatrix(m)) return local;
    return UiSpace::Project(m, local);
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    Rect r;
    glm::mat4 local;
    Canvas* root = UiSpace::Resolve(gameObject(), &r, &local);
    glm::mat4 toScreen(1);
    if (root && root->CanvasToScreen(toScreen)) toScreen = toScreen * local;
    else toScreen = glm::mat4(1);
    return {UiSpace::Project(toScreen, r.min()), UiSpace::Project(toScreen, {r.x, r.y + r.height}),
            UiSpace::Project(toScreen, r.max()), UiSpace::Project(toScreen, {r.x + r.width, r.y})};
}

// The upright box around the four corners, so a rotated rect gets bounds larger than itself.
Rect RectTransform::ScreenBounds() const {
    auto c = GetScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenCenter() const { return LocalToScreenPoint(GetRect().center()); }

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    Rect r;
    glm::mat4 local;
    Canvas* root = UiSpace::Resolve(gameObject(), &r, &local);
    glm::mat4 toScreen;
    if (!root || !root->CanvasToScreen(toScreen)) return false;
    // Screen-space canvases are only hit inside their fitted area, never in the letterbox.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay && !root->pixelRect().Contains(screenPoint)) return false;
    // The point is taken back into the rect's own space, where a plain bounds test holds even for
    // turned or scaled elements. A point that cannot be mapped is a miss.
    glm::vec2 p;
    return UiSpace::ScreenToPlane(toScreen * local, screenPoint, p) && r.Contains(p);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
    return UiSpace::ScreenToLocal(gameObject(), screenPoint, local);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                       glm::vec2& local) {
    return rect && rect->gameObject() && rect->ScreenPointToLocalPoint(screenPoint, local);
}

// Asks for no result; the call is made for the layout that resolving writes into the transforms.
void RectTransform::UpdateLayout() const { UiSpace::Resolve(gameObject(), nullptr, nullptr); }

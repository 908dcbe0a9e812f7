/*
 * Slides a content rect under a viewport by editing its anchoredPosition, one axis at a time.
 * Extents measures both rects in the space of the content's parent, and reading, setting and
 * clamping the position all build on those numbers. During a drag LateUpdate samples the speed,
 * and once dragging_ clears it spends that speed as a glide. Each move is followed by UpdateLayout
 * before the position is clamped or reported.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/UiSpace.h"

namespace {
// Content overhanging by no more than this counts as fitting, which also keeps the division by the
// hidden length away from zero.
constexpr float kFitEpsilon = 1e-3f;
}

bool ScrollRect::Extents(int axis, float& cMin, float& cSize, float& vMin, float& vSize) const {
    RectTransform* c = content.get();
    if (!c || !c->gameObject()->parent()) return false;
    const Object* view = viewport ? viewport->gameObject() : gameObject();
    const Object* parent = c->gameObject()->parent();

    Rect cr = c->GetRect();   // lays the content out, so its local matrix is current
    glm::mat4 cm = c->transform().LocalMatrix();
    Rect vr;
    glm::mat4 viewToCanvas, parentToCanvas;
    UiSpace::Resolve(view, &vr, &viewToCanvas);
    UiSpace::Resolve(parent, nullptr, &parentToCanvas);
    // Goes up to the canvas and back down into the content's parent, so the two rects compare even
    // under different parents.
    glm::mat4 vm = glm::inverse(parentToCanvas) * viewToCanvas;

    auto extent = [axis](const Rect& r, const glm::mat4& m, float& lo, float& size) {
        float mn = INFINITY, mx = -INFINITY;
        // Under rotation any of the four corners can be the extreme one.
        for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
            float v = (m * glm::vec4(p, 0, 1))[axis];
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        lo = mn;
        size = mx - mn;
    };
    extent(cr, cm, cMin, cSize);
    extent(vr, vm, vMin, vSize);
    // A NaN corner fails the comparisons in min and max, so unusable matrices leave the infinities
    // in place and are rejected here.
    return std::isfinite(cMin) && std::isfinite(vMin);
}

bool ScrollRect::CanScroll(int axis) const {
    float cMin, cSize, vMin, vSize;
    return Extents(axis, cMin, cSize, vMin, vSize) && cSize - vSize > kFitEpsilon;
}

float ScrollRect::NormalizedPosition(int axis) const {
    float cMin, cSize, vMin, vSize;
    if (!Extents(axis, cMin, cSize, vMin, vSize)) return 0;
    float hidden = cSize - vSize;
    if (hidden <= kFitEpsilon) return 0;
    // With content 1000 long starting at -150 and a viewport of 400 starting at 0, 600 is hidden
    // and this gives 150 / 600 = 0.25.
    return (vMin - cMin) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    float cMin, cSize, vMin, vSize;
    if (std::isnan(value) || !Extents(axis, cMin, cSize, vMin, vSize)) return;
    float hidden = cSize - vSize;
    if (hidden <= kFitEpsilon) return;
    if (movementType == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
    // Inverse of NormalizedPosition: 0.5 with 600 hidden and vMin 0 wants the content at -300, so
    // content now at -150 moves by -150.
    float want = vMin - value * hidden;
    content->anchoredPosition[axis] += want - cMin;
    content->UpdateLayout();
    Notify();
}

void ScrollRect::ClampAxis(int axis, bool stopVelocity) {
    if (movementType != MovementType::Clamped) return;
    float n = NormalizedPosition(axis);
    if (n >= 0 && n <= 1) return;
    float cMin, cSize, vMin, vSize;
    if (!Extents(axis, cMin, cSize, vMin, vSize)) return;
    float want = vMin - std::clamp(n, 0.0f, 1.0f) * (cSize - vSize);
    content->anchoredPosition[axis] += want - cMin;
    content->UpdateLayout();
    if (stopVelocity) velocity[axis] = 0;
}

bool ScrollRect::PointerInContentParent(glm::vec2 screen, glm::vec2& out) const {
    RectTransform* c = content.get();
    return c && c->gameObject()->parent() && UiSpace::ScreenToLocal(c->gameObject()->parent(), screen, out);
}

void ScrollRect::Notify() {
    glm::vec2 now = normalizedPosition();
    if (notified_ && now == lastNotified_) return;
    notified_ = true;
    // Stored before the event is raised, so a listener that moves the content again is compared
    // with this position.
    lastNotified_ = now;
    onValueChanged.Invoke(now);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    if (!PointerInContentParent(e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    previousPosition_ = contentStart_;
    velocity = {0, 0};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    glm::vec2 p;
    if (!PointerInContentParent(e.position, p)) return;
    // Measured from the start of the drag, so content held at a limit moves again only once the
    // pointer comes back past where it stopped.
    glm::vec2 moved = p - pointerStart_;
    for (int a = 0; a < 2; ++a) {
        bool enabledAxis = a == 0 ? horizontal : vertical;
        if (!enabledAxis || (movementType == MovementType::Clamped && !CanScroll(a))) continue;
        content->anchoredPosition[a] = contentStart_[a] + moved[a];
        content->UpdateLayout();
        ClampAxis(a, false);
    }
    Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    float dt = Time::unscaledDeltaTime;
    if (!c || dt <= 0) return;
    glm::vec2 pos = c->anchoredPosition;
    if (dragging_) {
        if (inertia) {
            glm::vec2 now = (pos - previousPosition_) / dt;
            // Smooths the drag speed: a 0.02 s frame blends in 20% of the latest reading, and
            // frames of 0.1 s or more take it whole.
            velocity = glm::mix(velocity, now, std::min(dt * 10, 1.0f));
        }
    } else if (velocity != glm::vec2(0)) {
        if (!inertia) velocity = {0, 0};
        for (int a = 0; a < 2 && inertia; ++a) {
            bool enabledAxis = a == 0 ? horizontal : vertical;
            if (!enabledAxis) {
                velocity[a] = 0;
                continue;
            }
            // Raising the rate to dt makes the decay independent of frame rate: two half-second
            // steps multiply to the same 0.135 as one full second.
            velocity[a] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity[a]) < 1) velocity[a] = 0;
            c->anchoredPosition[a] += velocity[a] * dt;
            c->UpdateLayout();
            ClampAxis(a, true);
        }
        Notify();
    }
    previousPosition_ = c->anchoredPosition;
}

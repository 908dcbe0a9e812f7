/*
 * Projects a followed object's position plus a world offset into its parent rectangle each time it
 * is placed, and hangs the UI element `lift` units above that point.
 */
#include "tasks/BreakTheFight/FighterBar.h"

#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "tasks/Shared/LevelKit.h"

void FighterBar::Place() {
    Object* target = follow.get();
    Camera* cam = ViewCamera();
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Object* parent = gameObject()->parent();
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!target || !cam || !rt || !parentRect) return;
    glm::vec3 p = cam->WorldToScreenPoint(target->transform.Position() + offset);
    // Behind the camera the projection means nothing, so the bar keeps its last position.
    onScreen_ = p.z > 0;
    if (!onScreen_) return;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(parentRect, {p.x, p.y}, local)) return;
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = local + glm::vec2(0, lift);
}

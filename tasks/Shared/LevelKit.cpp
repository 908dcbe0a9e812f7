/*
 * Answers small scene questions and applies small changes for callers that may hold missing
 * objects: a null gives false or {0, 0}, and empty references in a list are skipped.
 */
#include "tasks/Shared/LevelKit.h"

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

Camera* ViewCamera() {
    if (GameManager* gm = GameManager::Instance.get())
        if (Camera* c = gm->mainCam.get()) return c;
    return Camera::main();
}

bool Live(const Object* o) { return o && o->activeInHierarchy(); }

glm::vec2 UiCentreOf(const Object* o) {
    if (!o) return {0, 0};
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->ScreenCenter();
    return {0, 0};
}

void SetAllActive(const std::vector<Ref<Object>>& list, bool on) {
    for (const Ref<Object>& o : list)
        if (Object* x = o.get()) x->SetActive(on);
}

nlohmann::json JsonPoint(glm::vec2 p) { return {p.x, p.y}; }

void AddCameraBlend(CameraBrain& brain, const std::string& from, const std::string& to, CameraBlend blend) {
    // The pair is matched in order, and an existing entry wins even if its blend differs, so
    // repeated calls add nothing.
    for (const auto& c : brain.customBlends)
        if (c.from == from && c.to == to) return;
    brain.customBlends.push_back({from, to, blend});
}

#include "tasks/TaskBotKit.h"

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLocator.h"

namespace {
void CollectButtons(Object* o, std::vector<Button*>& out) {
    if (!o || !o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<Button>(); b && b->enabled() && b->interactable) out.push_back(b);
    for (auto& ch : o->children()) CollectButtons(ch.get(), out);
}
}  // namespace

Object* FirstLiveButton(Object* root) {
    std::vector<Button*> found;
    CollectButtons(root, found);
    return found.empty() ? nullptr : found.front()->gameObject();
}

std::optional<glm::vec2> ScreenPointOf(const Object* object) { return LocateOnScreen(object); }

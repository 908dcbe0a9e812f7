#include "engine/render/SceneDrawables.h"

#include <algorithm>

#include "engine/Engine.h"

std::vector<SceneDrawables::Entry>& SceneDrawables::entries() {
    static std::vector<Entry> list;
    return list;
}

const Engine* SceneDrawables::CurrentEngine() { return Engine::Current(); }

void SceneDrawables::Add(Component* c, Kind kind) { entries().push_back({Engine::Current(), c, kind}); }

void SceneDrawables::Remove(const Component* c) {
    auto& list = entries();
    // Most go in the order they came, or with the level they came in: look from the end.
    auto it = std::find_if(list.rbegin(), list.rend(), [c](const Entry& e) { return e.component == c; });
    if (it != list.rend()) list.erase(std::next(it).base());
}

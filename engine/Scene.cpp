/*
 * Finds objects by path: the first part picks a root, and a later root of the same name is tried
 * when the rest is missing under it.
 */
#include "engine/Scene.h"

#include "engine/Object.h"

Scene::~Scene() = default;

Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != root) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

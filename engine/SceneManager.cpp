/*
 * Holds no state of its own: the build list and the loaded scenes belong to the current Engine,
 * which each call looks up. Without an engine the queries answer 0, -1, null or an empty list and
 * a load by index does nothing, but Register needs one.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

void SceneManager::Register(std::string name, Builder builder) {
    Engine::Current()->sceneRegistry.push_back({std::move(name), std::move(builder)});
}

int SceneManager::SceneCountInBuildSettings() {
    Engine* e = Engine::Current();
    return e ? static_cast<int>(e->sceneRegistry.size()) : 0;
}

int SceneManager::BuildIndexOf(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return -1;
    // With duplicate names the first one registered wins; a later one can be loaded only by its
    // index.
    for (size_t i = 0; i < e->sceneRegistry.size(); ++i)
        if (e->sceneRegistry[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (Engine* e = Engine::Current()) e->RequestLoad(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' in the build list");
        return;
    }
    LoadScene(index);
}

Scene* SceneManager::ActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->activeScene() : nullptr;
}

Scene* SceneManager::PersistentScene() {
    Engine* e = Engine::Current();
    return e ? e->persistentScene() : nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    // Null scenes are left out, so callers can use each entry unchecked.
    if (Scene* a = ActiveScene()) out.push_back(a);
    if (Scene* p = PersistentScene()) out.push_back(p);
    return out;
}

Object* SceneManager::FindObject(std::string_view path) {
    // The active scene is searched first, so its object hides a survivor with the same path.
    for (Scene* s : LoadedScenes())
        if (Object* o = s->Find(path)) return o;
    return nullptr;
}

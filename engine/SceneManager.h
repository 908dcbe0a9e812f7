#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;
class Scene;

// The build list of scenes (registered builders, indexed in registration order) and the
// loaded ones. A load replaces the active scene at the end of the frame; objects marked
// to survive live in a scene of their own.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder builder);
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);   // -1 when unknown

    // Deferred to the end of the frame. Unknown scenes are logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);

    static Scene* ActiveScene();       // null before the first load
    static Scene* PersistentScene();   // the survivors' scene
    static std::vector<Scene*> LoadedScenes();   // active first, then survivors

    // An object by name path across the loaded scenes, e.g. "Canvas/Panel/Claim".
    static Object* FindObject(std::string_view path);
};

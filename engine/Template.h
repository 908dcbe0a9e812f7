#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Object;

// A template (prefab): a named function that builds an object tree under the root it is
// given. Lifecycle calls of the new tree wait until the build is complete, so a builder
// can set every field before Awake runs.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

Object* Instantiate(const Template& t, Object* parent = nullptr);
// At a world position and rotation, under `parent` (or as a root of the active scene).
Object* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent = nullptr);

// Builds several objects as one unit: lifecycle calls wait for the outermost scope's end.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

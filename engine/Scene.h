#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Object;

// A loaded scene: it owns its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();

    const std::string name;
    const int buildIndex;   // -1 for scenes not in the build list

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // A root by name, or a descendant by "Root/Child/..." path.
    Object* Find(std::string_view path) const;

private:
    friend class Object;
    friend class Engine;
    std::vector<std::unique_ptr<Object>> roots_;
};

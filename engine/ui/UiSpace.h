#pragma once
#include <type_traits>
#include <typeinfo>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/Rect.h"

class Canvas;
class Object;

// Layout and coordinate mapping for any object in a UI tree, RectTransform or not. An
// object without a RectTransform inside a canvas passes its parent's rect through (its
// own transform still moves, turns and scales it). Used by the UI classes; game code goes
// through RectTransform.
class UiSpace {
public:
    // Component lookups by exact type: these classes are final, and the frame's layout and
    // hit walks make many of them, so they skip the cost of dynamic_cast.
    template <class T>
    static T* Find(const Object* o);

    static Canvas* NearestCanvas(const Object* o);
    // The outermost canvas above (or on) `o`: the one that decides how it meets the screen.
    static Canvas* RootCanvas(const Object* o);

    // Lays out the chain from the root canvas down to `o` (writing positions into the
    // transforms on the way) and gives `o`'s rect in its own space and its local-to-canvas
    // matrix. Returns the root canvas, or null outside a canvas (the rect is still given).
    static Canvas* Resolve(const Object* o, Rect* rect, glm::mat4* localToCanvas);
    static bool LocalToScreen(const Object* o, glm::mat4& out);
    static bool ScreenToLocal(const Object* o, glm::vec2 screen, glm::vec2& local);
    // Inverts a local-to-screen matrix for points on the local z = 0 plane.
    static bool ScreenToPlane(const glm::mat4& localToScreen, glm::vec2 screen, glm::vec2& local);
    static glm::vec2 Project(const glm::mat4& localToScreen, glm::vec2 local);

    // Lays out one child in its parent's rect; returns the child's own rect.
    static Rect LayoutChild(const Object* child, const Rect& parentRect);
    // Lays out every active descendant of `o`, whose own rect is `rect`.
    static void LayoutTree(const Object* o, const Rect& rect);
};

template <class T>
T* UiSpace::Find(const Object* o) {
    static_assert(std::is_final_v<T>, "exact-type lookup needs a final class");
    for (auto& c : o->components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

/*
 * Makes the links that tell a tween whether its object or component is still there. A link pairs a
 * raw pointer with a weak life token, and Alive tests the token before it follows the pointer.
 */
#include "engine/tween/TweenLink.h"

#include "engine/Object.h"

TweenLink::TweenLink(Object* object) {
    if (!object) return;
    thing_ = object;
    token_ = object->LifeToken();
    kind_ = Kind::Object;
}

TweenLink::TweenLink(Component* component) {
    if (!component) return;
    thing_ = component;
    token_ = component->LifeToken();
    kind_ = Kind::Component;
}

TweenLink::TweenLink(Transform& transform) : TweenLink(transform.gameObject()) {}

bool TweenLink::Alive() const {
    if (kind_ == Kind::None) return true;
    if (token_.expired()) return false;
    if (kind_ == Kind::Component) {
        const Object* o = static_cast<Component*>(thing_)->gameObject();
        // A component without an object counts as alive.
        return !(o && o->destroyRequested());
    }
    return !static_cast<Object*>(thing_)->destroyRequested();
}

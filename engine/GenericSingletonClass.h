#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ref.h"

// Find-or-create singleton base for managers that live for the whole run:
//   class AnalyticsHub : public GenericSingletonClass<AnalyticsHub> { ... };
// The first one registered survives scene loads; a later duplicate destroys itself.
template <class T>
class GenericSingletonClass : public Component {
public:
    // The one instance: registered, else found in the loaded scenes, else created on an
    // object named after the type.
    static T* Instance() {
        if (T* t = instance.get()) return t;
        if (T* found = FindObjectOfType<T>()) {
            instance = Ref<T>(found);
            return found;
        }
        Object* o = Object::Create(ShortTypeName());
        T* created = o->AddComponent<T>();   // its Awake registers it
        if (!instance) instance = Ref<T>(created);
        return created;
    }

    // Registration when the object is created; deriving classes may extend it.
    virtual void Register() {
        Object::DontDestroyOnLoad(gameObject());
        T* existing = instance.get();
        if (existing && existing != static_cast<T*>(this)) {
            Object::Destroy(gameObject());
            return;
        }
        instance = Ref<T>(static_cast<T*>(this));
    }

    void Awake() override { Register(); }

    static inline Ref<T> instance;

private:
    static std::string ShortTypeName() {
        // The type's own name, without namespaces.
        std::string name = TypeNameOf();
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    static std::string TypeNameOf();
};

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

template <class T>
std::string GenericSingletonClass<T>::TypeNameOf() {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : typeid(T).name();
    std::free(d);
    return out;
}

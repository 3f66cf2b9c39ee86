#pragma once
// The component of an object that game code relies on: throws MissingReference, naming the object
// and the wanted type, when the object carries none (the runtime's guard logs it and goes on).
#include <string>
#include <typeinfo>

#include "platform/object.h"
#include "platform/scene.h"

namespace rescue {

template <class T>
T& requireComponent(const GameObject& object) {
    if (T* c = object.getComponent<T>()) return *c;
    const TypeInfo* type = Registry::instance().find(std::type_index(typeid(T)));
    throw MissingReference("object '" + object.name() + "' has no " +
                           (type ? type->name : std::string("component of the wanted type")));
}

template <class T>
T& requireComponent(const Ref<GameObject>& object) {
    return requireComponent<T>(object.get());
}

// The first T of the scene (active in the hierarchy); throws MissingReference when there is none.
template <class T>
T& requireFirst() {
    if (T* t = findFirst<T>()) return *t;
    const TypeInfo* type = Registry::instance().find(std::type_index(typeid(T)));
    throw MissingReference("no " +
                           (type ? type->name : std::string("behaviour of the wanted type")) +
                           " in the scene");
}

}  // namespace rescue

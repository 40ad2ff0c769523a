#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Schema.h"

#include <typeindex>

namespace engine {

// The component of type T on a referenced object. An empty or dead reference, or an object
// without such a component, throws the engine's RuntimeError, as the engine's own access does.
template <class T> T& Require(const Ref<GameObject>& object) {
    GameObject& go = *object;
    if (T* c = go.GetComponent<T>())
        return *c;
    const TypeInfo* type = Registry::Find(std::type_index(typeid(T)));
    throw RuntimeError("object \"" + go.Path() + "\" has no " +
                       (type ? type->name : std::string("component of the needed type")));
}

} // namespace engine

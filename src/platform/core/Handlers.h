#pragma once

#include "platform/core/GameObject.h"

#include <cstdint>
#include <type_traits>

namespace engine::detail {

// The handlers a component type overrides: each frame phase walks only those components,
// contacts reach only those with any trigger or collision handler, and destruction calls only
// those with an enable, disable or destroy handler.
enum HandlerBit : std::uint8_t {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kApplicationPause = 8,
    kContacts = 16,
    kEnableDisable = 32,
    kDestroy = 64,
    kAllHandlers = 127,
};

template <class T>
concept KeepsContactHandlers = requires {
    requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(Collision&)>;
    requires std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(Collision&)>;
    requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(Collision&)>;
};

// A handler counts unless &T::Handler plainly names Component's own empty one; an override that
// T keeps private counts too.
template <class T> constexpr std::uint8_t HandlersOf() {
    std::uint8_t mask = 0;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                  })
        mask |= kFixedUpdate;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
                  })
        mask |= kUpdate;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                  })
        mask |= kLateUpdate;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnApplicationPause),
                                              void (Component::*)(bool)>;
                  })
        mask |= kApplicationPause;
    if constexpr (!KeepsContactHandlers<T>)
        mask |= kContacts;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>;
                      requires std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>;
                  })
        mask |= kEnableDisable;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>;
                  })
        mask |= kDestroy;
    return mask;
}

} // namespace engine::detail

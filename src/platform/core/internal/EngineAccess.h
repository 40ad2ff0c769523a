#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include "platform/core/GameObject.h"

#include <memory>
#include <vector>

namespace engine {

// The engine layer's access to the private bookkeeping of objects, components and transforms.
struct EngineAccess {
    [[nodiscard]] static detail::ComponentState& State(Component& c) { return c.engine_; }
    [[nodiscard]] static const detail::ComponentState& State(const Component& c) {
        return c.engine_;
    }
    [[nodiscard]] static detail::ObjectState& State(GameObject& go) { return go.engine_; }
    [[nodiscard]] static const detail::ObjectState& State(const GameObject& go) {
        return go.engine_;
    }

    [[nodiscard]] static std::vector<Transform*>& Children(Transform& t) { return t.children_; }
    static void SetParentLink(Transform& t, Transform* parent) {
        t.parent_ = parent;
        t.Moved();
    }
    [[nodiscard]] static std::vector<std::unique_ptr<Component>>& Components(GameObject& go) {
        return go.components_;
    }
    [[nodiscard]] static bool& ActiveInHierarchy(GameObject& go) { return go.activeInHierarchy_; }

    static Component& Attach(GameObject& go, const TypeInfo& type) { return go.AttachNew(type); }
    static void RunStaticResets();
};

} // namespace engine

#pragma once

#include "platform/core/Schema.h"

#include <string>

namespace engine {

// A named operation that scene data binds to a widget event or a timeline signal:
// {"target": "/Path", "component": "TypeName", "op": "Name", "arg": value}. "component" may be
// left out when one component of the target has the operation; "arg" is the fixed argument of
// an operation that takes one.
struct OpBinding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    Json arg; // null: none, or the event's own value where the event has one

    // Calls the operation; throws RuntimeError when the target or the operation is missing.
    void Call(const Json* eventArg = nullptr) const;
    // "Type.Op on /Path", for error lines.
    [[nodiscard]] std::string Label() const;
};

// The component of go that a binding names, or nullptr.
[[nodiscard]] Component* FindOpReceiver(const GameObject& go, const std::string& typeName,
                                        const std::string& op);

template <> struct FieldCodec<OpBinding> {
    static void Read(const Json& v, OpBinding& out, LoadContext& ctx);
    static Json Write(const OpBinding& v, const WriteContext& ctx);
};

} // namespace engine

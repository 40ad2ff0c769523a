#pragma once

#include "platform/core/Schema.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named operation that scene data binds to a widget event or a timeline signal:
// {"target": "/Path", "component": "TypeName", "op": "Name", "arg": value}. "component" may be
// left out when one component of the target has the operation; "arg" is the fixed argument of
// an operation that takes one (an object's path for an operation that takes an object).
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

// Whether a binding naming typeName (any type when empty) and op reaches c.
[[nodiscard]] bool IsOpReceiver(const Component& c, const std::string& typeName,
                                const std::string& op);
// The component of go that a binding names, or nullptr.
[[nodiscard]] Component* FindOpReceiver(const GameObject& go, const std::string& typeName,
                                        const std::string& op);
// The error for a binding that reaches no component of go.
[[nodiscard]] std::string NoReceiverError(const GameObject& go, const std::string& typeName,
                                          const std::string& op);

// Calls each binding as one error unit named "<event> <label>". Takes a copy: a call may rebind
// or destroy the owner.
void CallBindings(const Component& owner, std::string_view event, std::vector<OpBinding> bindings,
                  const Json* eventArg = nullptr);

template <> struct FieldCodec<OpBinding> {
    static void Read(const Json& v, OpBinding& out, LoadContext& ctx);
    static Json Write(const OpBinding& v, const WriteContext& ctx);
};

} // namespace engine

#pragma once

#include "platform/core/Schema.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named operation that scene data sends to an object: {"target": "/Path", "component":
// "TypeName", "op": "Name", "arg": value}. "arg" is the fixed argument of an operation that
// takes one (an object's path for an operation that takes an object).
struct BoundOp {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    Json arg; // null: none, or the event's own value where the event has one

    // Who receives the operation on go: every live component that has it, of the named type only
    // when one is named, in component order.
    [[nodiscard]] std::vector<Ref<Component>> Receivers(const GameObject& go) const;
    // The error for an operation that reaches no component of go.
    [[nodiscard]] std::string NoReceiverError(const GameObject& go) const;
};

// A bound operation of a widget event or a health event; "target" is required.
struct OpBinding : BoundOp {
    // Calls the operation on each receiver in turn; throws RuntimeError when the target is
    // missing or nothing receives it.
    void Call(const Json* eventArg = nullptr) const;
    // "Type.Op on /Path", for error lines.
    [[nodiscard]] std::string Label() const;
};

// Calls each binding as one error unit named "<event> <label>". Takes a copy: a call may rebind
// or destroy the owner.
void CallBindings(const Component& owner, std::string_view event, std::vector<OpBinding> bindings,
                  const Json* eventArg = nullptr);

// The one scene-file form of a bound operation, shared by the types that hold one.
namespace detail {
// Reads the fields of a bound operation's object, handing any other key to `other` (false: an
// unknown field), and checks once the file is read that the operation reaches a component of
// its target.
void ReadBoundFields(const Json& v, BoundOp& out, LoadContext& ctx,
                     const std::function<bool(const std::string&, const Json&)>& other = {});
// "component", "op", "arg", and "target" when one is set.
void WriteBoundFields(const BoundOp& v, Json& out, const WriteContext& ctx);
void CopyBoundFields(const BoundOp& from, BoundOp& to, const CopyContext& ctx);
} // namespace detail

template <> struct FieldCodec<OpBinding> {
    static void Read(const Json& v, OpBinding& out, LoadContext& ctx);
    static Json Write(const OpBinding& v, const WriteContext& ctx);
    static void Copy(const OpBinding& from, OpBinding& to, const CopyContext& ctx) {
        detail::CopyBoundFields(from, to, ctx);
    }
};

} // namespace engine

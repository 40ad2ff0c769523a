/*
 * Finds and calls the components that a bound operation names, and reads, writes and copies its
 * scene-file form. Receivers picks the components both when a file is checked and when a binding
 * is called, so the two follow one rule. Reading fills the fields first and defers CheckReceiver
 * until the objects exist; at run time CallBindings wraps each OpBinding::Call in its own Guard.
 */
#include "platform/core/OpBinding.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/internal/EngineAccess.h"

namespace engine {

std::vector<Ref<Component>> BoundOp::Receivers(const GameObject& go) const {
    std::vector<Ref<Component>> receivers;
    for (auto& c : go.components()) {
        // A component waiting to be destroyed still sits in the list but no longer receives.
        if (EngineAccess::State(*c).destroyPending)
            continue;
        const TypeInfo& type = Registry::Of(*c);
        // The type name is matched exactly; an empty one takes any type that has the operation.
        if ((component.empty() || type.name == component) && type.schema.FindOp(op))
            receivers.emplace_back(c.get());
    }
    return receivers;
}

std::string BoundOp::NoReceiverError(const GameObject& go) const {
    return "object \"" + go.Path() + "\" has no " + (component.empty() ? "component" : component) +
           " with operation \"" + op + "\"";
}

void CallBindings(const Component& owner, std::string_view event, std::vector<OpBinding> bindings,
                  const Json* eventArg) {
    // Label is built before Guard is entered, so it handles an empty target itself instead of
    // throwing.
    for (const OpBinding& b : bindings)
        Guard(&owner, std::string(event) + " " + b.Label(), [&] { b.Call(eventArg); });
}

std::string OpBinding::Label() const {
    std::string where = target ? target->Path() : std::string("(no target)");
    return (component.empty() ? std::string() : component + ".") + op + " on " + where;
}

void OpBinding::Call(const Json* eventArg) const {
    GameObject& go = target.Checked();
    const std::vector<Ref<Component>> receivers = Receivers(go);
    if (receivers.empty())
        throw RuntimeError(NoReceiverError(go));
    // The list was fixed before the first call, and an earlier receiver may have destroyed a later
    // one: the Ref then gives null and is skipped. A fixed arg wins over the event's value.
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get())
            CallOp(*c, op, arg.is_null() ? eventArg : &arg);
}

namespace detail {

namespace {

// An object argument names an object of the same file, like any reference.
void CheckObjectArgument(const Component& receiver, const BoundOp& b, LoadContext& ctx) {
    // Not null: the receiver came from Receivers, which keeps only components that have b.op.
    const OpInfo* op = Registry::Of(receiver).schema.FindOp(b.op);
    if (!op->takesObject || b.arg.is_null())
        return;
    // Not restored: RunFixups sets the path afresh for each deferred check.
    ctx.fieldPath += ".arg";
    (void)ResolveObjectRef(b.arg, ctx);
}

void CheckReceiver(const BoundOp& b, LoadContext& ctx) {
    GameObject* go = b.target.get();
    if (!go)
        return;
    const std::vector<Ref<Component>> receivers = b.Receivers(*go);
    if (!receivers.empty())
        return CheckObjectArgument(*receivers.front(), b, ctx);
    if (!b.component.empty() && !Registry::Find(b.component))
        return ctx.Error("unknown component type \"" + b.component + "\"");
    ctx.Error(b.NoReceiverError(*go));
}

} // namespace

void ReadBoundFields(const Json& v, BoundOp& out, LoadContext& ctx,
                     const std::function<bool(const std::string&, const Json&)>& other) {
    std::string base = ctx.fieldPath;
    for (auto& [key, value] : v.items()) {
        ctx.fieldPath = base + "." + key;
        if (key == "target")
            FieldCodec<Ref<GameObject>>::Read(value, out.target, ctx);
        else if (key == "component")
            FieldCodec<std::string>::Read(value, out.component, ctx);
        else if (key == "op")
            FieldCodec<std::string>::Read(value, out.op, ctx);
        else if (key == "arg")
            out.arg = value;
        else if (!other || !other(key, value))
            ctx.Error("unknown field");
    }
    ctx.fieldPath = base;
    // out is held by reference, so the BoundOp must stay where it is until the deferred checks
    // have run.
    ctx.Defer([&out](LoadContext& saved) { CheckReceiver(out, saved); });
}

void WriteBoundFields(const BoundOp& v, Json& out, const WriteContext& ctx) {
    out["op"] = v.op;
    if (!v.target.IsEmpty())
        out["target"] = FieldCodec<Ref<GameObject>>::Write(v.target, ctx);
    if (!v.component.empty())
        out["component"] = v.component;
    if (!v.arg.is_null())
        out["arg"] = v.arg;
}

void CopyBoundFields(const BoundOp& from, BoundOp& to, const CopyContext& ctx) {
    // A target inside the copied tree becomes its copy; arg is copied as written, even when it
    // names an object.
    to.target = ctx.Map(from.target);
    to.component = from.component;
    to.op = from.op;
    to.arg = from.arg;
}

} // namespace detail

void FieldCodec<OpBinding>::Read(const Json& v, OpBinding& out, LoadContext& ctx) {
    if (!v.is_object())
        return ctx.Error("expected a binding {\"target\", \"op\"}, found " + detail::JsonKind(v));
    if (!v.contains("target") || !v.contains("op"))
        return ctx.Error("a binding needs \"target\" and \"op\"");
    detail::ReadBoundFields(v, out, ctx);
}

Json FieldCodec<OpBinding>::Write(const OpBinding& v, const WriteContext& ctx) {
    // Written even when empty, because Read refuses a binding without the key.
    Json out = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target, ctx)}};
    detail::WriteBoundFields(v, out, ctx);
    return out;
}

} // namespace engine

#include "platform/core/OpBinding.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"

namespace engine {

bool IsOpReceiver(const Component& c, const std::string& typeName, const std::string& op) {
    if (EngineAccess::State(c).destroyPending)
        return false;
    const TypeInfo& type = Registry::Of(c);
    return (typeName.empty() || type.name == typeName) && type.schema.FindOp(op);
}

Component* FindOpReceiver(const GameObject& go, const std::string& typeName,
                          const std::string& op) {
    for (auto& c : go.components())
        if (IsOpReceiver(*c, typeName, op))
            return c.get();
    return nullptr;
}

std::string NoReceiverError(const GameObject& go, const std::string& typeName,
                            const std::string& op) {
    return "object \"" + go.Path() + "\" has no " + (typeName.empty() ? "component" : typeName) +
           " with operation \"" + op + "\"";
}

void CallBindings(const Component& owner, std::string_view event, std::vector<OpBinding> bindings,
                  const Json* eventArg) {
    for (const OpBinding& b : bindings)
        Guard(&owner, std::string(event) + " " + b.Label(), [&] { b.Call(eventArg); });
}

std::string OpBinding::Label() const {
    std::string where = target ? target->Path() : std::string("(no target)");
    return (component.empty() ? std::string() : component + ".") + op + " on " + where;
}

void OpBinding::Call(const Json* eventArg) const {
    GameObject& go = target.Checked();
    Component* receiver = FindOpReceiver(go, component, op);
    if (!receiver)
        throw RuntimeError(NoReceiverError(go, component, op));
    CallOp(*receiver, op, arg.is_null() ? eventArg : &arg);
}

namespace {

// An object argument names an object of the same file, like any reference.
void CheckObjectArgument(const Component& receiver, const OpBinding& b, LoadContext& ctx) {
    const OpInfo* op = Registry::Of(receiver).schema.FindOp(b.op);
    if (!op->takesObject || b.arg.is_null())
        return;
    ctx.fieldPath += ".arg";
    (void)detail::ResolveObjectRef(b.arg, ctx);
}

void CheckReceiver(const OpBinding& b, LoadContext& ctx) {
    GameObject* go = b.target.get();
    if (!go)
        return;
    if (const Component* receiver = FindOpReceiver(*go, b.component, b.op))
        return CheckObjectArgument(*receiver, b, ctx);
    if (!b.component.empty() && !Registry::Find(b.component))
        return ctx.Error("unknown component type \"" + b.component + "\"");
    ctx.Error(NoReceiverError(*go, b.component, b.op));
}

} // namespace

void FieldCodec<OpBinding>::Read(const Json& v, OpBinding& out, LoadContext& ctx) {
    if (!v.is_object())
        return ctx.Error("expected a binding {\"target\", \"op\"}, found " + detail::JsonKind(v));
    if (!v.contains("target") || !v.contains("op"))
        return ctx.Error("a binding needs \"target\" and \"op\"");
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
        else
            ctx.Error("unknown field");
    }
    ctx.fieldPath = base;
    LoadContext saved = ctx;
    ctx.Defer([&out, saved]() mutable { CheckReceiver(out, saved); });
}

Json FieldCodec<OpBinding>::Write(const OpBinding& v, const WriteContext& ctx) {
    Json out = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target, ctx)}, {"op", v.op}};
    if (!v.component.empty())
        out["component"] = v.component;
    if (!v.arg.is_null())
        out["arg"] = v.arg;
    return out;
}

} // namespace engine

/*
 * Runs the operations that scene data names, and reads and writes their JSON form. Read fills a
 * binding and defers its check, since the target can only be judged once loading is further on.
 * The check and Call go through the same lookup, so a binding that passes at load is resolved by
 * the same rules at run time.
 */
#include "platform/ui/OpBinding.h"

namespace engine {

// The first match in component order wins. An empty typeName accepts any type that has the
// operation; otherwise the name must match the component's own type exactly. Components already
// marked for destruction are passed over.
Component* FindOpReceiver(const GameObject& go, const std::string& typeName,
                          const std::string& op) {
    for (auto& c : go.components()) {
        if (c->engine_.destroyPending)
            continue;
        const TypeInfo& type = Registry::Of(*c);
        if ((typeName.empty() || type.name == typeName) && type.schema.FindOp(op))
            return c.get();
    }
    return nullptr;
}

std::string OpBinding::Label() const {
    std::string where = target ? target->Path() : std::string("(no target)");
    return (component.empty() ? std::string() : component + ".") + op + " on " + where;
}

void OpBinding::Call(const Json* eventArg) const {
    GameObject& go = target.Checked();
    Component* receiver = FindOpReceiver(go, component, op);
    if (!receiver)
        throw RuntimeError("object \"" + go.Path() + "\" has no " +
                           (component.empty() ? "component" : component) + " with operation \"" +
                           op + "\"");
    // A fixed arg wins over the event's value. With neither, CallOp gets a null pointer.
    CallOp(*receiver, op, arg.is_null() ? eventArg : &arg);
}

namespace {

void CheckReceiver(const OpBinding& b, LoadContext& ctx) {
    GameObject* go = b.target.get();
    if (!go || FindOpReceiver(*go, b.component, b.op))
        return;
    // An unregistered type name gets its own message, which tells a misspelt type from a missing
    // operation.
    if (!b.component.empty() && !Registry::Find(b.component))
        return ctx.Error("unknown component type \"" + b.component + "\"");
    ctx.Error("object \"" + go->Path() + "\" has no " +
              (b.component.empty() ? "component" : b.component) + " with operation \"" + b.op +
              "\"");
}

} // namespace

void FieldCodec<OpBinding>::Read(const Json& v, OpBinding& out, LoadContext& ctx) {
    if (!v.is_object())
        return ctx.Error("expected a binding {\"target\", \"op\"}, found " + detail::JsonKind(v));
    if (!v.contains("target") || !v.contains("op"))
        return ctx.Error("a binding needs \"target\" and \"op\"");
    // Each key extends the path, so an error in op is reported under base.op; base is put back
    // afterwards.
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
    // The context is copied because its fieldPath will have moved on when the check runs. The
    // binding is captured by reference, so it must keep its address until then.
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

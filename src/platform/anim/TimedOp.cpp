#include "platform/anim/TimedOp.h"

#include "platform/core/ErrorUnit.h"
#include "platform/time/Time.h"
#include "platform/core/OpBinding.h"

#include <algorithm>
#include <numeric>

namespace engine {

std::int64_t TimedOp::TimeUs() const {
    return SecondsToUs(time);
}

std::vector<std::size_t> ByTime(const std::vector<TimedOp>& ops) {
    std::vector<std::size_t> order(ops.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&ops](std::size_t a, std::size_t b) {
        return ops[a].TimeUs() < ops[b].TimeUs();
    });
    return order;
}

void TimedOp::Fire(const Component& owner, std::string_view what) const {
    std::string label = std::string(what) + " \"" + op + "\"";
    GameObject* go = nullptr;
    bool reached = Guard(&owner, label,
                         [&] { go = target.IsEmpty() ? &owner.gameObject() : &target.Checked(); });
    if (!reached)
        return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : go->components())
        if (IsOpReceiver(*c, component, op))
            receivers.emplace_back(c.get());
    if (receivers.empty()) {
        LogUnitError(&owner, label,
                     "no receiver: object \"" + go->Path() + "\" has no " +
                         (component.empty() ? "component" : component) + " with that operation");
        return;
    }
    const Json* a = arg.is_null() ? nullptr : &arg;
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get())
            Guard(c, label, [&] { CallOp(*c, op, a); });
}

namespace {

void CheckReceiver(const TimedOp& t, LoadContext& ctx) {
    GameObject* go = t.target.get();
    if (!go || FindOpReceiver(*go, t.component, t.op))
        return;
    ctx.Error(NoReceiverError(*go, t.component, t.op));
}

} // namespace

void FieldCodec<TimedOp>::Read(const Json& v, TimedOp& out, LoadContext& ctx) {
    if (!v.is_object())
        return ctx.Error("expected {\"time\", \"op\"}, found " + detail::JsonKind(v));
    if (!v.contains("time") || !v.contains("op"))
        return ctx.Error("a timed operation needs \"time\" and \"op\"");
    std::string base = ctx.fieldPath;
    for (auto& [key, value] : v.items()) {
        ctx.fieldPath = base + "." + key;
        if (key == "time") {
            FieldCodec<double>::Read(value, out.time, ctx);
            if (out.time < 0)
                ctx.Error("time must not be negative");
        } else if (key == "op") {
            FieldCodec<std::string>::Read(value, out.op, ctx);
        } else if (key == "arg") {
            out.arg = value;
        } else if (key == "target") {
            FieldCodec<Ref<GameObject>>::Read(value, out.target, ctx);
        } else if (key == "component") {
            FieldCodec<std::string>::Read(value, out.component, ctx);
        } else {
            ctx.Error("unknown field");
        }
    }
    ctx.fieldPath = base;
    LoadContext saved = ctx;
    ctx.Defer([&out, saved]() mutable { CheckReceiver(out, saved); });
}

Json FieldCodec<TimedOp>::Write(const TimedOp& v, const WriteContext& ctx) {
    Json out = {{"time", v.time}, {"op", v.op}};
    if (!v.arg.is_null())
        out["arg"] = v.arg;
    if (!v.target.IsEmpty())
        out["target"] = FieldCodec<Ref<GameObject>>::Write(v.target, ctx);
    if (!v.component.empty())
        out["component"] = v.component;
    return out;
}

} // namespace engine

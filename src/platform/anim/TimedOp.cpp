/*
 * Turns timed operations from scene data into calls on components, for the animator's events and
 * for timeline signals. ByTime gives the order in which a play walks its list, and Fire finds the
 * receivers of one entry and calls its operation on each. The codec handles the time itself and
 * leaves the other fields to the shared bound-operation helpers.
 */
#include "platform/anim/TimedOp.h"

#include "platform/core/ErrorUnit.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <numeric>

namespace engine {

std::int64_t TimedOp::TimeUs() const {
    return SecondsToUs(time);
}

std::vector<std::size_t> ByTime(const std::vector<TimedOp>& ops) {
    std::vector<std::size_t> order(ops.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Compares in whole microseconds, the unit of the clocks; times 2, 1 and 1 give the order 1,
    // 2, 0.
    std::stable_sort(order.begin(), order.end(), [&ops](std::size_t a, std::size_t b) {
        return ops[a].TimeUs() < ops[b].TimeUs();
    });
    return order;
}

void TimedOp::Fire(const Component& owner, std::string_view what) const {
    std::string label = std::string(what) + " \"" + op + "\"";
    GameObject* go = nullptr;
    // The target is resolved under the guard, so a failure here ends this operation before go is
    // dereferenced.
    bool reached = Guard(&owner, label,
                         [&] { go = target.IsEmpty() ? &owner.gameObject() : &target.Checked(); });
    if (!reached)
        return;
    const std::vector<Ref<Component>> receivers = Receivers(*go);
    if (receivers.empty()) {
        LogUnitError(&owner, label,
                     "no receiver: object \"" + go->Path() + "\" has no " +
                         (component.empty() ? "component" : component) + " with that operation");
        return;
    }
    const Json* a = arg.is_null() ? nullptr : &arg;
    // An earlier receiver's operation may destroy a later one; its reference then gives null and
    // is skipped.
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get())
            Guard(c, label, [&] { CallOp(*c, op, a); });
}

void FieldCodec<TimedOp>::Read(const Json& v, TimedOp& out, LoadContext& ctx) {
    if (!v.is_object())
        return ctx.Error("expected {\"time\", \"op\"}, found " + detail::JsonKind(v));
    if (!v.contains("time") || !v.contains("op"))
        return ctx.Error("a timed operation needs \"time\" and \"op\"");
    detail::ReadBoundFields(v, out, ctx, [&](const std::string& key, const Json& value) {
        if (key != "time")
            return false;
        FieldCodec<double>::Read(value, out.time, ctx);
        if (out.time < 0)
            ctx.Error("time must not be negative");
        return true;
    });
}

Json FieldCodec<TimedOp>::Write(const TimedOp& v, const WriteContext& ctx) {
    Json out = {{"time", v.time}};
    detail::WriteBoundFields(v, out, ctx);
    return out;
}

void FieldCodec<TimedOp>::Copy(const TimedOp& from, TimedOp& to, const CopyContext& ctx) {
    to.time = from.time;
    detail::CopyBoundFields(from, to, ctx);
}

} // namespace engine

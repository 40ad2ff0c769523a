#pragma once

#include "platform/core/OpBinding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named operation due at a time of an animation or a timeline: {"time": s, "op": "Name",
// "arg": value}; a timeline signal also names its receiver with "target" and "component".
struct TimedOp : BoundOp {
    double time = 0.0;

    [[nodiscard]] std::int64_t TimeUs() const;
    // Calls the operation on each receiver of the target (the owner's object when none), each
    // call one error unit; none at all is an error.
    void Fire(const Component& owner, std::string_view what) const;
};

// Indices into ops by time; equal times keep their list order.
[[nodiscard]] std::vector<std::size_t> ByTime(const std::vector<TimedOp>& ops);

template <> struct FieldCodec<TimedOp> {
    static void Read(const Json& v, TimedOp& out, LoadContext& ctx);
    static Json Write(const TimedOp& v, const WriteContext& ctx);
    static void Copy(const TimedOp& from, TimedOp& to, const CopyContext& ctx);
};

} // namespace engine

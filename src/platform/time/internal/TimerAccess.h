#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include "platform/time/TimerOwner.h"

namespace engine::detail {

// The time layer's reach into an owner's links and units.
struct TimerAccess {
    static RoutineEntry*& First(TimerOwner& o) { return o.firstRoutine_; }
    static RoutineEntry* First(const TimerOwner& o) { return o.firstRoutine_; }
    static int& InvokeCount(TimerOwner& o) { return o.invokeCount_; }
    static bool Run(TimerOwner& o, std::string_view what, const std::function<void()>& unit) {
        return o.RunTimedUnit(what, unit);
    }
    static void Call(TimerOwner& o, std::string_view opName) { o.CallTimedOp(opName); }
};

} // namespace engine::detail

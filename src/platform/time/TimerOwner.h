#pragma once

#include <functional>
#include <string_view>

namespace engine {

namespace detail {
struct RoutineEntry;
struct TimerAccess;
} // namespace detail

// What routines and delayed calls belong to. The time layer knows its owners only through this:
// it links an owner's routines here and hands each unit of the owner's code to the owner, which
// runs it under the error unit.
class TimerOwner {
protected:
    TimerOwner() = default;
    TimerOwner(const TimerOwner&) = delete;
    TimerOwner& operator=(const TimerOwner&) = delete;
    ~TimerOwner() = default;

private:
    friend struct detail::TimerAccess;
    // Runs one unit (a routine step's end, a condition, a delayed call); false when it threw.
    virtual bool RunTimedUnit(std::string_view what, const std::function<void()>& unit) = 0;
    // Calls the owner's operation of that name.
    virtual void CallTimedOp(std::string_view opName) = 0;

    detail::RoutineEntry* firstRoutine_ = nullptr; // its running routines, oldest first
    int invokeCount_ = 0;
};

} // namespace engine

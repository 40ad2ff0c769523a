#pragma once

#include "platform/time/Routine.h"

#include <string>
#include <string_view>

namespace engine {

class TimerOwner;

// Running routines and pending delayed calls of every owner (components, for the game). Routines
// live in Routines.cpp, delayed calls in DelayedCalls.cpp.
namespace Scheduler {

void RunDueRoutines();
// Runs the routine up to its first wait inside the caller.
Coroutine StartRoutine(TimerOwner& owner, Routine routine);
// The operation name a routine was started by, which stopping by name looks for.
void NameRoutine(Coroutine c, std::string name);
void StopRoutine(TimerOwner& owner, Coroutine c);
void StopRoutines(TimerOwner& owner, std::string_view name);
// Ends the routines of an owner (deactivation, destruction, scene unload). A routine whose step
// is running is marked and ends when that step returns.
void KillRoutines(TimerOwner& owner);
[[nodiscard]] int RoutineCount();
void ResetRoutines();

void RunDueInvokes();
// A call of the owner's named operation after delaySeconds of scaled time; then every
// rateSeconds when repeating.
void AddInvoke(TimerOwner& owner, std::string_view opName, double delaySeconds, bool repeating,
               double rateSeconds = 0);
void CancelInvokes(TimerOwner& owner, std::string_view opName);
void CancelInvokes(TimerOwner& owner);
[[nodiscard]] bool IsInvoking(const TimerOwner& owner, std::string_view opName);
void ResetInvokes();

inline void Reset() {
    ResetRoutines();
    ResetInvokes();
}

} // namespace Scheduler

} // namespace engine

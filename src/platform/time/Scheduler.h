#pragma once

#include <string_view>

namespace engine {

class Component;

// Running routines and pending delayed calls of every component.
namespace Scheduler {
void RunDueRoutines();
void RunDueInvokes();
// Ends the routines of a component (deactivation, destruction, scene unload). A routine whose
// step is running is marked and ends when that step returns.
void KillRoutines(Component& owner);
void CancelInvokes(Component& owner);
[[nodiscard]] int RoutineCount();
void Reset();
} // namespace Scheduler

} // namespace engine

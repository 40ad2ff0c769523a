#pragma once

namespace engine::Services {

// Fast-forward: the simulated services count their latencies in game time (the unscaled
// clock), so that a run never waits on the wall clock for them and logs the same every time.
void UseGameTime(bool gameTime);
// At the start of a frame, before the main-thread queue is drained: in game time, the services
// deliver everything due by the frame's clock.
void BeginFrame();
// Back to a clean start (tests, shutdown): queued service work dropped, threads joined, wall-clock
// latencies.
void Reset();

} // namespace engine::Services

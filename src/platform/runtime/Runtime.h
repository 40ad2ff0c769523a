#pragma once

namespace engine {

// Connects the outside-service stand-ins to the engine: the ad network's application pause and
// resume reach the components' pause handlers on the main thread.
void InstallServices();

// Puts every process-wide value back to its start (tests, shutdown): the preference store is
// flushed and closed, every object goes without a handler, routines, delayed calls, scenes,
// clock, random state and services start afresh, and each registered static reset runs. The
// registered types and the log stay.
void ResetRuntime();

} // namespace engine

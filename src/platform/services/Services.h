#pragma once

namespace engine::Services {

// Connects the outside-service stand-ins to the engine: the ad network's application pause and
// resume reach the components' pause handlers on the main thread.
void Install();
// Back to a clean start (tests): queued service work dropped, threads joined.
void Reset();

} // namespace engine::Services

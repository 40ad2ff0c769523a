#pragma once

namespace engine {

// The agents move after the components' own physics-step handlers.
inline constexpr int kAgentExecutionOrder = 10000;

void RegisterNavTypes();

} // namespace engine

/*
 * Registers both movers under one shared execution order, so neither is ordered ahead of the other
 * by number.
 */
#include "platform/nav/NavTypes.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/PathFollower.h"

namespace engine {

void RegisterNavTypes() {
    Registry::Register<PathFollower>("PathFollower", kAgentExecutionOrder);
    Registry::Register<NavMeshAgent>("NavMeshAgent", kAgentExecutionOrder);
}

} // namespace engine

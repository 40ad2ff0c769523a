/*
 * Takes Des's position once at start-up as the agent's destination, so later movement of Des is
 * not followed.
 */
#include "Scripts/AlControl.h"

using namespace engine;

void AlControl::Describe(Schema<AlControl>& s) {
    s.Field("myNavMeshAgent", &AlControl::myNavMeshAgent);
    s.Field("Des", &AlControl::Des);
}

void AlControl::Start() {
    myNavMeshAgent = GetComponent<NavMeshAgent>();
    myNavMeshAgent->SetDestination(Des->transform().position());
}

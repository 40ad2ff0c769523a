#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/nav/NavMeshAgent.h"

// Sends the navigation agent on its own object to Des, once, at start-up.
class AlControl : public engine::Component {
public:
    static void Describe(engine::Schema<AlControl>& s);

    engine::Ref<engine::NavMeshAgent> myNavMeshAgent;
    engine::Ref<engine::GameObject> Des;

    void Start() override;
};

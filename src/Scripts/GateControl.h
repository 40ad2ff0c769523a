#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A gate: each car that enters it starts the screen transition on TransitionGameobject.
class GateControl : public engine::Component {
public:
    static void Describe(engine::Schema<GateControl>& s);

    engine::Ref<engine::GameObject> TransitionGameobject;

    void OnTriggerEnter(engine::Collider& other) override;
};

#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A barrier: its animator's "Open" is on while a car is inside its trigger.
class NewMonoBehaviourScript : public engine::Component {
public:
    static void Describe(engine::Schema<NewMonoBehaviourScript>& s);

    engine::Ref<engine::Animator> animator;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetOpen(const engine::Collider& other, bool open);
};

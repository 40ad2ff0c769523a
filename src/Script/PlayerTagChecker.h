#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A diagnostic: at start-up, logs how many active objects carry the tag "Player" and their names.
class PlayerTagChecker : public engine::Component {
public:
    engine::Array<engine::Ref<engine::GameObject>> p;

    static void Describe(engine::Schema<PlayerTagChecker>& s);

    void Start() override;
};

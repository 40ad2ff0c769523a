#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// An exit sink: every car that reaches it is removed.
class Destroy : public engine::Component {
public:
    static void Describe(engine::Schema<Destroy>& s);

    void OnCollisionEnter(engine::Collision& collision) override;
};

#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Boot timer: after 9 s the first scene hands over to "Splash".
class AdsSplash : public engine::Component {
public:
    static void Describe(engine::Schema<AdsSplash>& s);

    void Start() override;
    engine::Routine NextxDelay();
};

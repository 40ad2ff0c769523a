#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Boot timer: after 3 s "Splash" hands over to the scene at build index 1.
class loadScene : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Run();
};

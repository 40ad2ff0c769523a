#include "GameRegistry.h"

#include "platform/core/EngineTypes.h"
#include "platform/core/Schema.h"

#include "AdsSplash.h"
#include "loadScene.h"

using engine::Registry;

void RegisterAllTypes() {
    engine::RegisterEngineTypes();

    // Start-up chain.
    Registry::Register<AdsSplash>("AdsSplash");
    Registry::Register<loadScene>("loadScene");
}

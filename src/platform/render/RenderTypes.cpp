/*
 * Registers the render component and asset types by name and gives the engine one function that
 * resets the render and application state.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/Schema.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace engine {

void RegisterRenderTypes() {
    Registry::Register<Camera>("Camera");
    Registry::Register<Material>("Material");
    Registry::Register<Light>("Light");
    Registry::Register<ParticleSystem>("ParticleSystem");
    // Nothing is reset at this point. The lambda needs no captures because the four classes keep
    // their state in static members.
    Engine::AddStaticReset([] {
        RenderSettings::Reset();
        QualitySettings::Reset();
        Screen::Reset();
        Application::Reset();
    });
}

} // namespace engine

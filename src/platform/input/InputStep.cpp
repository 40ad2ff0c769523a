/*
 * Runs the input step in a fixed order, because the gestures read the touches that BeginFrame has
 * just updated.
 */
#include "platform/input/InputStep.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SwipeGestures.h"

namespace engine {

void RunInputStep() {
    Input::BeginFrame();
    SwipeGestures::Process();
}

void RegisterInputTypes() {
    Engine::AddStaticReset([] {
        Input::Reset();
        SwipeGestures::Reset();
    });
}

} // namespace engine

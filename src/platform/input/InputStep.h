#pragma once

namespace engine {

// The frame's input step: raw touches, then the gestures made from them.
void RunInputStep();

// Resets input state with the engine.
void RegisterInputTypes();

} // namespace engine

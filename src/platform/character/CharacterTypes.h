#pragma once

namespace engine {

void RegisterCharacterTypes();

} // namespace engine

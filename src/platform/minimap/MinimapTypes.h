#pragma once

namespace engine {

void RegisterMinimapTypes();

} // namespace engine

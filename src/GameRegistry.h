#pragma once

// Registers every component type: the engine's, then the game's, with execution orders.
void RegisterAllTypes();

#pragma once

#include <ostream>

// The `game` tool's summary of the gameplay scene for `state` without a path: level number,
// time scale, the HUD's coin label, the three panels, the minimap and the steering choice.
void PrintGameState(std::ostream& out);

// What a player would see after each command at the `game` prompt: the screen's buttons and
// labels, the player's car with its speed, and the parking-jam cars left.
void PrintPlayerView(std::ostream& out);

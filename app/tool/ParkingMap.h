#pragma once

#include <ostream>

// The parking-jam lot seen from above, as text, for the screen printed at the `game` prompt: the
// borders, the exit sinks beyond them, the obstacles and every car in the lot drawn by its
// facing, so that a level can be planned from the screen. Prints nothing outside the mode.
void PrintParkingMap(std::ostream& out);

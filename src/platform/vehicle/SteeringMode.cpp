/*
 * Turns a steering mode into readable text; a value outside the enumeration passes the switch and
 * yields "unknown".
 */
#include "platform/vehicle/SteeringMode.h"

namespace engine {

const char* SteeringModeName(SteeringMode mode) {
    switch (mode) {
    case SteeringMode::TouchScreen:
        return "touch screen";
    case SteeringMode::SteeringWheel:
        return "steering wheel";
    case SteeringMode::Tilt:
        return "tilt";
    }
    return "unknown";
}

} // namespace engine

#pragma once

#include "platform/core/Object.h"

#include <exception>
#include <string_view>

namespace engine {

// Logs the end of a unit of game code at error level, with the object's path.
void LogUnitError(const Object* where, std::string_view what, std::string_view error);

// Runs one unit of game code (a handler, a routine step, a listener, a continuation): an
// exception ends that unit only and is logged with the object's path. False when it threw.
template <class F> bool Guard(const Object* where, std::string_view what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogUnitError(where, what, e.what());
    } catch (...) {
        LogUnitError(where, what, "unknown exception");
    }
    return false;
}

} // namespace engine

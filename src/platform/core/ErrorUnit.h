#pragma once

#include "platform/core/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Logs the end of a unit of game code at error level, with the object's path.
void LogUnitError(const Object* where, std::string_view what, std::string_view error);

// Logs the exception being handled as the end of a unit of game code and returns its text. Only
// from inside a catch block.
std::string LogCurrentUnitError(const Object* where, std::string_view what);

// Runs one unit of game code (a handler, a routine step, a listener, a continuation): an
// exception of any type ends that unit only and is logged with the object's path. False when it
// threw.
template <class F> bool Guard(const Object* where, std::string_view what, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        LogCurrentUnitError(where, what);
        return false;
    }
}

// As Guard; returns what ended the unit, nothing when it ran to its end.
template <class F>
std::optional<std::string> GuardWithReason(const Object* where, std::string_view what, F&& f) {
    try {
        f();
        return std::nullopt;
    } catch (...) {
        return LogCurrentUnitError(where, what);
    }
}

} // namespace engine

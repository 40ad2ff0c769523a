#pragma once

#include "platform/core/Object.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Logs the end of a unit of game code at error level, with the object's path.
void LogUnitError(const Object* where, std::string_view what, std::string_view error);

// Runs one unit of game code (a handler, a routine step, a listener, a continuation): an
// exception of any type ends that unit only and is logged with the object's path. Returns what
// ended it, nothing when it ran to its end.
template <class F>
std::optional<std::string> GuardWithReason(const Object* where, std::string_view what, F&& f) {
    std::optional<std::string> error;
    try {
        f();
        return error;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    LogUnitError(where, what, *error);
    return error;
}

// As GuardWithReason; false when the unit threw.
template <class F> bool Guard(const Object* where, std::string_view what, F&& f) {
    return !GuardWithReason(where, what, std::forward<F>(f));
}

} // namespace engine

/*
 * Writes the failure of a unit of game code as one error line, naming the object or "(engine)"
 * when there is none.
 */
#include "platform/core/ErrorUnit.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <exception>
#include <string>

namespace engine {

void LogUnitError(const Object* where, std::string_view what, std::string_view error) {
    std::string line = where ? where->DebugName() : std::string("(engine)");
    line += " ";
    line += what;
    line += ": ";
    line += error;
    Debug::LogError(std::move(line));
}

std::string LogCurrentUnitError(const Object* where, std::string_view what) {
    std::string error;
    try {
        // Rethrows the exception in flight to learn its type; with none, a bare throw ends the
        // process.
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    LogUnitError(where, what, error);
    return error;
}

} // namespace engine

#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The engine's run-time exception: a missing reference, an index out of range, a bad number.
// It ends the current handler only; the frame loop logs it with the object's path.
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NullReferenceError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

class IndexOutOfRangeError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

} // namespace engine

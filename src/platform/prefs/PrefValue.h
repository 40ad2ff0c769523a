#pragma once

#include <string>
#include <variant>

namespace engine {

// A stored preference: a 32-bit int, a 32-bit float or a string of any bytes.
using PrefValue = std::variant<int, float, std::string>;

} // namespace engine

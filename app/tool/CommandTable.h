#pragma once

// The command table: each command's name, number of words, usage, help and the member that runs
// it. Shared by the interpreter's sources.

#include "tool/CommandInterpreter.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace gametool {

// An hour of game time at most, in a wait or in 20 ms frames: longer is a typo, and would run
// for ever to the person who typed it.
inline constexpr int kMaxWaitSeconds = 3600;
inline constexpr long long kMaxFrames = 180'000;

struct CommandInterpreter::Command {
    std::string_view name;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
    std::string_view help;
    std::string (CommandInterpreter::*run)(const Args&);
    std::string_view example = {};
};

} // namespace gametool

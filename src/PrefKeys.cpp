/*
 * Builds the numbered preference keys and reads a level number back from one.
 */
#include "PrefKeys.h"

#include <charconv>

namespace PrefKeys {

namespace {
constexpr std::string_view kLevelDonePrefix = "levelLL";
} // namespace

std::string LevelDone(int level) {
    return std::string(kLevelDonePrefix) + std::to_string(level);
}

std::optional<int> LevelDoneNumber(std::string_view key) {
    if (!key.starts_with(kLevelDonePrefix))
        return std::nullopt;
    const char* first = key.data() + kLevelDonePrefix.size();
    const char* last = key.data() + key.size();
    int level = -1;
    auto [end, ec] = std::from_chars(first, last, level);
    // "levelLL12" gives 12. "levelLL" has no digits, "levelLL3x" leaves text over and "levelLL-1"
    // is negative, so those three give nullopt.
    if (ec != std::errc() || end != last || level < 0)
        return std::nullopt;
    return level;
}

std::string VehicleUnlocked(int i) {
    return "Vehicle" + std::to_string(i);
}

} // namespace PrefKeys

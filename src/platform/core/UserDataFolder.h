#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps what it writes for the user (preferences, analytics): "farmgame" in
// $XDG_DATA_HOME when that is an absolute path, else in ~/.local/share.
[[nodiscard]] std::filesystem::path UserDataFolder();

} // namespace engine

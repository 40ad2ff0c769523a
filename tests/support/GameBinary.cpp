/*
 * Joins the build-time directory macro with "/game" to name the executable.
 */
#include "app/GameRun.h"

namespace game_run {

std::string GameExecutable() {
    return std::string(GAME_BINARY_DIR) + "/game";
}

} // namespace game_run

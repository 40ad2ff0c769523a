/*
 * Returns the content folder path compiled in through the GAME_CONTENT_DIR macro.
 */
#include "platform/core/ShippedContent.h"

namespace engine {

std::filesystem::path ShippedContentRoot() {
    return GAME_CONTENT_DIR;
}

} // namespace engine

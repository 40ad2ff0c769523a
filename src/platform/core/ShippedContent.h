// Where this build's own content folder is. Defined in one source so that nothing else is
// compiled with the checkout's path in it.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path ShippedContentRoot();

} // namespace engine

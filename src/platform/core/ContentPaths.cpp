/*
 * Builds the paths of a content folder's files from its root. The functions only join names; none
 * looks at the disk.
 */
#include "platform/core/ContentPaths.h"

#include <string>

namespace engine::ContentPaths {

std::filesystem::path BuildList(const std::filesystem::path& root) {
    return root / "build.json";
}

std::filesystem::path ScenesFolder(const std::filesystem::path& root) {
    return root / "scenes";
}

std::filesystem::path Scene(const std::filesystem::path& root, std::string_view name) {
    // The suffix is appended to the name, not put in place of an extension: level.2 becomes
    // scenes/level.2.json under the root.
    return ScenesFolder(root) / (std::string(name) + ".json");
}

std::filesystem::path Template(const std::filesystem::path& root, std::string_view name) {
    return root / "templates" / (std::string(name) + ".json");
}

std::filesystem::path RemoteConfig(const std::filesystem::path& root) {
    return root / "remote-config.json";
}

std::filesystem::path DemoScript(const std::filesystem::path& root) {
    return root / "scripts" / "demo.txt";
}

} // namespace engine::ContentPaths

#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where a content folder keeps each of its files; the one place that spells them.
namespace ContentPaths {

[[nodiscard]] std::filesystem::path BuildList(const std::filesystem::path& root);
[[nodiscard]] std::filesystem::path ScenesFolder(const std::filesystem::path& root);
[[nodiscard]] std::filesystem::path Scene(const std::filesystem::path& root, std::string_view name);
[[nodiscard]] std::filesystem::path Template(const std::filesystem::path& root,
                                             std::string_view name);
[[nodiscard]] std::filesystem::path RemoteConfig(const std::filesystem::path& root);
[[nodiscard]] std::filesystem::path DemoScript(const std::filesystem::path& root);

} // namespace ContentPaths

} // namespace engine

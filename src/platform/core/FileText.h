#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

enum class FileReadResult { Read, Folder, CannotOpen, CannotRead, TooLarge };

// Said of a path that names a folder where a file is wanted.
inline constexpr std::string_view kFolderNotFile = "is a folder, not a file";

// The whole file at `path` into `out`; TooLarge as soon as it passes `maxBytes`.
[[nodiscard]] FileReadResult
ReadFileText(const std::filesystem::path& path, std::string& out,
             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace engine

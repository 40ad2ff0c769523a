#include "platform/core/FileText.h"

#include <fstream>

namespace engine {

FileReadResult ReadFileText(const std::filesystem::path& path, std::string& out,
                            std::size_t maxBytes) {
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return FileReadResult::Folder;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileReadResult::CannotOpen;
    out.clear();
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        out.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (out.size() > maxBytes)
            return FileReadResult::TooLarge;
    }
    return in.bad() ? FileReadResult::CannotRead : FileReadResult::Read;
}

} // namespace engine

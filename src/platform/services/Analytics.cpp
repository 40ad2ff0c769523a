#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/UserDataFolder.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kLogName = "analytics.jsonl";

std::optional<std::filesystem::path>& PathOverride() {
    static std::optional<std::filesystem::path> path;
    return path;
}

} // namespace

void Analytics::LogEvent(std::string_view name) {
    if (name.empty()) {
        Debug::LogWarning("Analytics event without a name ignored");
        return;
    }
    nlohmann::json line = {{"event", name}, {"gameTimeUs", Time::ClockUs()}};
    auto path = LogPath();
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (out)
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out)
        Debug::LogWarning("Analytics log " + path.string() +
                          " cannot be written: " + std::strerror(errno));
    Debug::Log("Analytics event: " + std::string(name));
}

void Analytics::SetLogPath(std::filesystem::path path) {
    PathOverride() = std::move(path);
}

std::filesystem::path Analytics::LogPath() {
    return PathOverride() ? *PathOverride() : DefaultLogPath();
}

std::filesystem::path Analytics::DefaultLogPath() {
    return UserDataFolder() / kLogName;
}

std::filesystem::path Analytics::LogPathBeside(const std::filesystem::path& store) {
    return store.parent_path() / kLogName;
}

void Analytics::Reset() {
    PathOverride().reset();
}

} // namespace engine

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

// The log stays open between events: opening and closing it for each cost more than the rest of
// the frame that logged it.
struct OpenLog {
    std::filesystem::path path;
    std::ofstream out;
};

OpenLog& Open() {
    static OpenLog log;
    return log;
}

std::ofstream& StreamTo(const std::filesystem::path& path) {
    OpenLog& log = Open();
    if (log.out.is_open() && log.path == path)
        return log.out;
    log.out.close();
    log.out.clear();
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    log.out.open(path, std::ios::app);
    log.path = path;
    return log.out;
}

} // namespace

void Analytics::LogEvent(std::string_view name) {
    if (name.empty()) {
        Debug::LogWarning("Analytics event without a name ignored");
        return;
    }
    nlohmann::json line = {{"event", name}, {"gameTimeUs", Time::ClockUs()}};
    auto path = LogPath();
    std::ofstream& out = StreamTo(path);
    if (out)
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        Debug::LogWarning("Analytics log " + path.string() +
                          " cannot be written: " + std::strerror(errno));
        Open().out.close(); // the next event tries again
    }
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
    Open().out.close();
}

} // namespace engine

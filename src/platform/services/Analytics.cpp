#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/UserDataFolder.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/ServiceThread.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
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

// The writer's thread does all the file work: an append to a file costs a frame tens of
// microseconds in the kernel, a hand-over a few. The log stays open between events.
struct OpenLog {
    std::filesystem::path path;
    std::ofstream out;
};

OpenLog& Open() {
    static OpenLog log;
    return log;
}

ServiceThread& Writer() {
    static ServiceThread writer("Analytics");
    return writer;
}

// How long Flush waits for the writer: appends to a local file, never a network.
constexpr auto kFlushTimeout = std::chrono::seconds(10);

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

// On the writer's thread; a failure is reported on the main thread.
void Append(const std::filesystem::path& path, const std::string& line) {
    std::ofstream& out = StreamTo(path);
    if (out)
        out << line << '\n';
    out.flush();
    if (out)
        return;
    PostToMain([text = "Analytics log " + path.string() +
                       " cannot be written: " + std::strerror(errno)] { Debug::LogWarning(text); });
    Open().out.close(); // the next event tries again
}

} // namespace

void Analytics::LogEvent(std::string_view name) {
    if (name.empty()) {
        Debug::LogWarning("Analytics event without a name ignored");
        return;
    }
    Writer().Post([path = LogPath(), name = std::string(name), clockUs = Time::ClockUs()] {
        const nlohmann::json line = {{"event", name}, {"gameTimeUs", clockUs}};
        Append(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    Debug::Log("Analytics event: " + std::string(name));
}

bool Analytics::Flush() {
    return Writer().WaitIdle(kFlushTimeout);
}

void Analytics::SetLogPath(std::filesystem::path path) {
    PathOverride() = std::move(path);
    Writer().Start();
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
    Flush();
    Writer().Stop();
    PathOverride().reset();
    Open().out.close();
}

} // namespace engine

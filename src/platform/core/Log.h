#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
    long long gameTimeUs; // game clock when the line was written
};

// The engine log. Messages keep their exact texts; sinks see every line in order.
// Only the main thread writes to it; other threads post to the main-thread queue.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Write(LogLevel level, std::string message);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines kept in memory for tests and the `game` summary; cleared by Reset.
    [[nodiscard]] static const std::vector<LogEntry>& Entries();
    static void SetKeepEntries(bool keep);
    static void Reset();
};

namespace Debug {
void Log(std::string message);
void LogWarning(std::string message);
void LogError(std::string message);
} // namespace Debug

} // namespace engine

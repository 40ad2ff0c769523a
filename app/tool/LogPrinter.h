#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace gametool {

// "9.000": game seconds with milliseconds.
[[nodiscard]] std::string GameSeconds(std::int64_t gameTimeUs);
// "[   9.000]": the game seconds, padded for the log's left column.
[[nodiscard]] std::string Stamp(std::int64_t gameTimeUs);
// "Splash (build index 2)", or "Weather (not in the build list)".
[[nodiscard]] std::string DescribeActiveScene();

// Prints every log entry with its game-time stamp, and a line whenever the active scene
// changes ("[   9.020] scene: Splash (build index 2)"), ahead of the new scene's own lines.
class LogPrinter {
public:
    explicit LogPrinter(std::ostream& out);
    ~LogPrinter();
    LogPrinter(const LogPrinter&) = delete;
    LogPrinter& operator=(const LogPrinter&) = delete;

    // Prints the scene line when the active scene is another than last time.
    void CheckScene();
    // Prints each link the game opened since last time, and the game's quit request once:
    // nothing leaves the process, so the log is where they show.
    void CheckApplication();

private:
    void Print(const engine::LogEntry& entry);

    std::ostream& out_;
    int sinkId_;
    int sceneHandle_ = -1;
    std::size_t linksShown_ = 0;
    bool quitShown_ = false;
};

} // namespace gametool

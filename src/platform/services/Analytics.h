#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The analytics client. Main thread only: it writes the engine log.
class Analytics {
public:
    // Logs "Analytics event: <name>" at info level and hands {"event": name, "gameTimeUs":
    // clock} to the writer's thread, which appends it as one line to the analytics log. A log
    // that cannot be written is reported as a warning naming its path, through the main-thread
    // queue; the game goes on, and the next event tries again.
    static void LogEvent(std::string_view name);
    // Blocks until every event logged so far is in the log; false on time-out.
    static bool Flush();

    // Also starts the writer's thread, so that no frame pays for its start.
    static void SetLogPath(std::filesystem::path path);
    [[nodiscard]] static std::filesystem::path LogPath();
    // farmgame/analytics.jsonl in $XDG_DATA_HOME, else in ~/.local/share.
    [[nodiscard]] static std::filesystem::path DefaultLogPath();
    // The log in the folder of a preference store, so that a run given one writes nowhere else.
    [[nodiscard]] static std::filesystem::path LogPathBeside(const std::filesystem::path& store);
    // Writes what is pending, ends the writer's thread and goes back to the default path.
    static void Reset();
};

} // namespace engine

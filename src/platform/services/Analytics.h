#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The analytics client. Main thread only: it writes the engine log.
class Analytics {
public:
    // Appends {"event": name, "gameTimeUs": clock} as one line to the analytics log and logs
    // "Analytics event: <name>" at info level. A log that cannot be written is reported as a
    // warning naming its path; the game goes on.
    static void LogEvent(std::string_view name);

    static void SetLogPath(std::filesystem::path path);
    [[nodiscard]] static std::filesystem::path LogPath();
    // farmgame/analytics.jsonl in $XDG_DATA_HOME, else in ~/.local/share.
    [[nodiscard]] static std::filesystem::path DefaultLogPath();
    // The log in the folder of a preference store, so that a run given one writes nowhere else.
    [[nodiscard]] static std::filesystem::path LogPathBeside(const std::filesystem::path& store);
    // Back to the default path.
    static void Reset();
};

} // namespace engine

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gametool {

// What the `game` command line asks for. Empty paths mean "the default".
struct AppOptions {
    bool help = false;
    bool realtime = false;
    bool interactive = false;
    std::optional<double> seconds; // game seconds to run at most
    std::filesystem::path prefs;
    std::filesystem::path script;
    std::filesystem::path content;
    std::string scene;
    std::string remoteConfig;
    std::optional<int> level; // the story level number set before the first scene loads
};

struct ParsedOptions {
    AppOptions options;
    std::string error; // empty when the command line is sound
};

// Reads the arguments after the program name. Accepts "--name value" and "--name=value".
[[nodiscard]] ParsedOptions ParseAppOptions(const std::vector<std::string>& args);

// The --help text: every option and every command.
[[nodiscard]] std::string HelpText();

} // namespace gametool

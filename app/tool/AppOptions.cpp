/*
 * Turns the command line's words into an AppOptions value or a single error message, and composes
 * the help text. ParseAppOptions looks each name up in two tables: flags lead to a bool member,
 * value options to a setter. A setter checks its text, stores it and returns an empty string, or
 * returns the message that ends the parse. Only the form of a value is judged here; whether a
 * file, folder or level exists is tested later, when the run is planned.
 */
#include "tool/AppOptions.h"

#include "platform/prefs/PrefsStore.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

using namespace engine;

namespace gametool {

namespace {

using Setter = std::function<std::string(AppOptions&, const std::string&)>;

// The whole text has to be the number: "2.5" and "1e2" pass, while "5s" is refused because parsing
// stops at the "s". A leading space or plus sign is refused too, since from_chars accepts neither.
std::string SetSeconds(AppOptions& o, const std::string& v) {
    double seconds = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    // from_chars also reads "inf" and "nan". The isfinite test is needed for nan, which compares
    // false with everything and would slip past both range tests.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(seconds) ||
        seconds <= 0 || seconds > kMaxSeconds)
        return "--seconds needs a positive number of game seconds, not \"" + v + "\"";
    o.seconds = seconds;
    return "";
}

// Scene names are file names under content/scenes: nothing that leaves that folder.
std::string SetScene(AppOptions& o, const std::string& v) {
    // The leading dot rules out ".." and hidden names, and both kinds of slash are refused on
    // every platform. Whether the scene exists is found out when it is loaded.
    if (v.empty() || v[0] == '.' || v.find_first_of("/\\") != std::string::npos)
        return "--scene needs a scene name such as \"Splash\", not \"" + v + "\"";
    o.scene = v;
    return "";
}

// "2.5" is refused because parsing stops at the dot, and a number too large for an int is refused
// through `ec`. The upper bound depends on the content, so CheckLevel applies it later.
std::string SetLevel(AppOptions& o, const std::string& v) {
    int level = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
    if (ec != std::errc() || end != v.data() + v.size() || level < 0)
        return "--level needs a whole level number, 0 or more, not \"" + v + "\"";
    o.level = level;
    return "";
}

std::string SetRemoteConfig(AppOptions& o, const std::string& v) {
    if (v.find("://") != std::string::npos && !v.starts_with("http://"))
        return "--remote-config takes a file path or an http:// address, not \"" + v + "\"";
    o.remoteConfig = v;
    return "";
}

// Makes the setter for one path member. The lambda copies `member` and `option` because it lives
// on in the static table after this call has returned.
Setter PathSetter(std::filesystem::path AppOptions::*member, std::string option) {
    return [member, option](AppOptions& o, const std::string& v) -> std::string {
        // An empty path stands for the default in AppOptions, so storing one would silently ignore
        // the option.
        if (v.empty())
            return option + " needs a path";
        o.*member = v;
        return "";
    };
}

// Built at the first call and kept for the whole process. A new option needs an entry here or in
// FlagOptions, and a line in HelpText, whose option list is written by hand.
const std::map<std::string, Setter>& ValueOptions() {
    static const std::map<std::string, Setter> options = {
        {"--seconds", SetSeconds},
        {"--scene", SetScene},
        {"--level", SetLevel},
        {"--remote-config", SetRemoteConfig},
        {"--prefs", PathSetter(&AppOptions::prefs, "--prefs")},
        {"--script", PathSetter(&AppOptions::script, "--script")},
        {"--content", PathSetter(&AppOptions::content, "--content")},
    };
    return options;
}

const std::map<std::string, bool AppOptions::*>& FlagOptions() {
    static const std::map<std::string, bool AppOptions::*> flags = {
        {"--help", &AppOptions::help},
        {"-h", &AppOptions::help},
        {"--realtime", &AppOptions::realtime},
        {"--interactive", &AppOptions::interactive},
    };
    return flags;
}

} // namespace

// Stops at the first error. An option given twice keeps its last value, because each setter
// overwrites the member.
ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    auto fail = [&parsed](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first '=', so "--script=a=b" names the file "a=b". A single-dash word is
        // not split, which makes "-h=1" an unknown option.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (auto flag = FlagOptions().find(name); flag != FlagOptions().end()) {
            // "--realtime=yes" ends here; in "--realtime yes" the second word is read as an
            // argument of its own and refused as unexpected.
            if (value)
                return fail(name + " takes no value");
            parsed.options.*(flag->second) = true;
            continue;
        }
        auto option = ValueOptions().find(name);
        if (option == ValueOptions().end())
            return fail((name.starts_with("-") ? "unknown option \"" : "unexpected argument \"") +
                        name + "\"");
        // "--script=" has a value, an empty one, and leaves its judgement to the setter. Without
        // '=' the next word is taken as it stands, even one with leading dashes, and the increment
        // keeps the loop from reading it again.
        if (!value) {
            if (i + 1 >= args.size())
                return fail(name + " needs a value");
            value = args[++i];
        }
        if (std::string error = option->second(parsed.options, *value); !error.empty())
            return fail(error);
    }
    return parsed;
}

// The default preference path and the command list are inserted when the text is built, so those
// two parts follow the code.
std::string HelpText() {
    return R"(Usage: game [OPTIONS]

Runs the game headless from build index 0, printing the engine log with game-time stamps and a
closing summary (active scene, game time, frames).

Options:
  --realtime             pace frames to the wall clock (default: fast-forward, 20 ms per frame,
                         the simulated services answering before the next frame)
  --seconds N            run N game seconds at most (frames at time scale 0 count their real time)
  --script FILE          run the commands in FILE, then go on up to --seconds if given
  --interactive          read commands from a prompt on standard input (after --script, if any)
  --scene NAME           start at the scene NAME, after build index 0's first frame has made
                         what it keeps across loads (the advert and remote-switch managers)
  --level N              the story level that the gameplay scene stages, set before the first
                         scene loads (with --scene FarmerGamePlay: play level N directly); one
                         the content does not hold is refused
  --prefs PATH           preference store file
                         (default: )" +
           PrefsStore::DefaultPath().string() + R"()
  --remote-config SOURCE remote configuration: a JSON file or an http:// address
                         (default: remote-config.json in the content folder)
  --content DIR          content folder: build.json, scenes/, templates/, scripts/
                         (default: the project's content/)
  -h, --help             show this text

With neither --script, --interactive nor --seconds, the demo script content/scripts/demo.txt runs.

Commands (one a line; '#' starts a comment; quote a path that holds spaces):
)" + std::string(CommandInterpreter::CommandHelp()) +
           R"(
A bad command or path prints an error with its line number and the run goes on. Exit status: 0;
1 when a --script line failed or the start scene could not be loaded (lines read by
--interactive do not count); 2 for a bad command line.
)";
}

} // namespace gametool

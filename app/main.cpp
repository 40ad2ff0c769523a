// The `game` executable: runs the game headless from a start scene, driven by a command script
// or a prompt, printing the engine log with game-time stamps.

#include "GameRegistry.h"
#include "Script/LevelsTT.h"
#include "platform/core/ContentPaths.h"
#include "platform/core/FileText.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "tool/AppOptions.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"
#include "tool/GameState.h"
#include "tool/LogPrinter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;
using namespace gametool;

namespace {

using Json = nlohmann::json;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Returns the exit code as well as printing, so main can hand the result straight on.
int UsageError(const std::string& message) {
    std::cerr << "game: " << message << " (see game --help)\n";
    return kExitUsage;
}

// The options with their defaults filled in and the files they name checked.
struct RunPlan {
    AppOptions options;
    fs::path content;
    fs::path prefs;
    std::string remoteConfig;
    fs::path script; // empty: none
};

// The number of story levels that the content's gameplay scene stages: the length of its
// director's "Levels"; none when the scene or its director cannot be read.
std::optional<std::size_t> StoryLevels(const fs::path& content) {
    std::string text, error;
    if (ReadFileText(ContentPaths::Scene(content, "FarmerGamePlay"), text) != FileReadResult::Read)
        return std::nullopt;
    auto scene = ReadJson(text, error);
    if (!scene || !scene->is_object() || !scene->contains("objects"))
        return std::nullopt;
    // The object tree is walked with an explicit stack of pointers into the parsed document, which
    // `scene` keeps alive until the return. Each entry is one array of sibling objects, and the
    // first EventsManager component that has a "Levels" array ends the search.
    std::vector<const Json*> stack = {&(*scene)["objects"]};
    while (!stack.empty()) {
        const Json& objects = *stack.back();
        stack.pop_back();
        // A "children" or "objects" value that is no array is passed over, so one odd branch does
        // not end the search.
        if (!objects.is_array())
            continue;
        for (const Json& object : objects) {
            if (!object.is_object())
                continue;
            for (const Json& c : object.value("components", Json::array()))
                if (c.is_object() && c.value("type", "") == "EventsManager" &&
                    c.contains("Levels") && c["Levels"].is_array())
                    return c["Levels"].size();
            if (object.contains("children"))
                stack.push_back(&object["children"]);
        }
    }
    return std::nullopt;
}

// Returns an error text, or an empty string when no level was given or the level may be used. With
// five levels in the content, --level 4 passes and --level 5 is refused with "0 to 4".
std::string CheckLevel(const RunPlan& plan) {
    const auto& level = plan.options.level;
    if (!level)
        return "";
    auto count = StoryLevels(plan.content);
    // An unknown count lets the level through, so a scene that cannot be read is not reported as a
    // bad level. The cast cannot wrap, because SetLevel refuses negative numbers.
    if (!count || static_cast<std::size_t>(*level) < *count)
        return "";
    return "--level " + std::to_string(*level) +
           " names no story level: the content's levels are " +
           (*count == 0 ? std::string("none") : "0 to " + std::to_string(*count - 1));
}

// Fills the plan and returns an empty string, or the first problem found. The content folder is
// settled first because the default remote configuration, the level check and the demo script are
// all looked up inside it.
std::string Plan(const AppOptions& o, RunPlan& plan) {
    plan.options = o;
    plan.content = o.content.empty() ? engine::ShippedContentRoot() : o.content;
    if (!fs::is_directory(plan.content))
        return "content folder \"" + plan.content.string() + "\" does not exist";
    plan.prefs = o.prefs.empty() ? PrefsStore::DefaultPath() : o.prefs;
    plan.remoteConfig =
        o.remoteConfig.empty() ? ContentPaths::RemoteConfig(plan.content).string() : o.remoteConfig;
    if (!plan.remoteConfig.starts_with("http://") && !fs::is_regular_file(plan.remoteConfig))
        return "remote configuration file \"" + plan.remoteConfig + "\" " +
               (fs::is_directory(plan.remoteConfig) ? std::string(engine::kFolderNotFile)
                                                    : std::string("does not exist"));
    if (std::string error = CheckLevel(plan); !error.empty())
        return error;
    plan.script = o.script;
    // `!o.seconds` asks whether the option was given, not for its value: --seconds 5 alone runs
    // five seconds without commands, while an empty command line gets the demo script.
    if (plan.script.empty() && !o.interactive && !o.seconds)
        plan.script = ContentPaths::DemoScript(plan.content);
    // The trial opening catches a file that exists but cannot be opened, so the run is refused
    // before the engine starts.
    if (!plan.script.empty() && (!fs::is_regular_file(plan.script) || !std::ifstream(plan.script)))
        return "script \"" + plan.script.string() + "\" cannot be read";
    return "";
}

// Sets process-wide state. Run calls it before it creates the loop and loads a scene, so the level
// number, services and content root are in place when the first scene starts up.
void StartEngine(const RunPlan& plan) {
    Log::SetKeepEntries(false);
    RegisterAllTypes();
    CommandInterpreter::SetStateReport(&PrintGameState);
    CommandInterpreter::SetViewReport(&PrintPlayerView);
    if (plan.options.level)
        LevelsTT::LevelNo = *plan.options.level;
    InstallServices();
    if (!plan.options.realtime)
        Services::UseGameTime(true);
    RemoteConfig::DefaultInstance().SetSource(plan.remoteConfig);
    PrefsStore::Open(plan.prefs);
    // The log path is derived from the preference path, so --prefs moves both.
    Analytics::SetLogPath(Analytics::LogPathBeside(plan.prefs));
    SceneLoading::SetContentRoot(plan.content);
}

// A scene named on the command line starts as one reached through the game: the first scene
// of the build list runs its first frame (its start-up handlers: the objects it keeps across
// loads come to life) and hands over to the named one.
bool LoadStartScene(const RunPlan& plan, GameLoop& loop) {
    const auto& list = SceneManager::BuildList();
    if (list.empty()) {
        std::cerr << "game: the build list of \"" << plan.content.string() << "\" names no scene\n";
        return false;
    }
    const std::string& name = plan.options.scene.empty() ? list.front() : plan.options.scene;
    if (!SceneLoading::LoadNow(list.front())) {
        std::cerr << "game: scene \"" << list.front() << "\" could not be loaded\n";
        return false;
    }
    // On this path the first scene is loaded but no frame has run; the commands or RunToLimit step
    // its first one.
    if (name == list.front())
        return true;
    SceneManager::LoadScene(name);
    // LoadScene leaves a request that is carried out at the end of a frame, so this one step runs
    // the first scene's first frame and then changes scenes.
    loop.StepFrame();
    // The active scene's name is the test of success. The name was not compared with the build
    // list, so a misspelt --scene is reported below.
    if (SceneManager::GetActiveScene().name == name)
        return true;
    std::cerr << "game: scene \"" << name << "\" could not be loaded\n";
    return false;
}

// Runs the script, then the prompt, then the rest of the time limit. Returns the number of
// script lines that failed.
int RunCommands(const RunPlan& plan, GameLoop& loop) {
    CommandInterpreter interpreter(loop, std::cout, std::cerr);
    auto status = CommandInterpreter::Status::Ok;
    if (!plan.script.empty()) {
        std::ifstream in(plan.script);
        status = interpreter.Run(in, plan.script.string());
    }
    // Taken before the prompt, because the same interpreter goes on counting there: two bad script
    // lines and three bad typed ones still return 2.
    const int scriptFailures = interpreter.failures();
    // A Failed status counts as running. After a quit or the limit, both the prompt and the
    // remaining time are skipped.
    auto running = [&] {
        return status != CommandInterpreter::Status::Quit &&
               status != CommandInterpreter::Status::LimitReached;
    };
    if (running() && plan.options.interactive)
        // Piped commands get no prompt: only a person at a terminal needs one.
        status = interpreter.Run(std::cin, "stdin", isatty(STDIN_FILENO) == 1);
    if (running())
        loop.RunToLimit();
    return scriptFailures;
}

void PrintSummary(const GameLoop& loop) {
    std::cout << "summary: scene " << DescribeActiveScene() << ", game time "
              << GameSeconds(Time::ClockUs()) << " s, " << loop.frames() << " frames" << std::endl;
}

int Run(const RunPlan& plan) {
    // Flushes after each output, so someone watching or a program reading a pipe sees lines as
    // they are printed.
    if (plan.options.realtime || plan.options.interactive)
        std::cout << std::unitbuf;
    LogPrinter printer(std::cout);
    RunSummary summary;
    // The report is kept in a static member but refers to the local `summary`, so it has to be
    // cleared before this function returns.
    CommandInterpreter::SetSummaryReport([&summary](std::ostream& out) { summary.Print(out); });
    StartEngine(plan);
    GameLoop::Settings settings;
    settings.realtime = plan.options.realtime;
    if (plan.options.seconds)
        settings.limitUs = SecondsToUs(*plan.options.seconds);
    GameLoop loop(settings);
    // The callback refers to `printer`, which is declared before `loop` and therefore outlives it.
    loop.SetAfterFrame([&printer] {
        printer.CheckScene();
        printer.CheckApplication();
    });

    int failed = -1; // the start scene did not load
    if (LoadStartScene(plan, loop)) {
        // When the start scene is the first of the build list no frame has run yet, so the
        // after-frame callback has not made this check.
        printer.CheckScene();
        failed = RunCommands(plan, loop);
        printer.CheckApplication();
    }
    PrintSummary(loop);
    // A start scene that did not load leaves -1, which prints nothing here because LoadStartScene
    // has already reported it, yet still gives exit status 1 below.
    if (failed > 0)
        std::cerr << "game: " << failed << " script line" << (failed == 1 ? "" : "s")
                  << " failed\n";
    ResetRuntime();
    CommandInterpreter::SetSummaryReport({});
    return failed == 0 ? 0 : kExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    ParsedOptions parsed = ParseAppOptions({argv + 1, argv + argc});
    if (!parsed.error.empty())
        return UsageError(parsed.error);
    // Help is answered before Plan, so it needs no content folder. A parse error comes first:
    // --help with an unknown option is a usage error.
    if (parsed.options.help) {
        std::cout << HelpText();
        return 0;
    }
    RunPlan plan;
    if (std::string error = Plan(parsed.options, plan); !error.empty())
        return UsageError(error);
    return Run(plan);
}

// The `game` executable: runs the game headless from a start scene, driven by a command script
// or a prompt, printing the engine log with game-time stamps.

#include "GameRegistry.h"
#include "GameState.h"
#include "Script/LevelsTT.h"
#include "platform/core/Log.h"
#include "platform/core/ShippedContent.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/tools/AppOptions.h"
#include "platform/tools/CommandInterpreter.h"
#include "platform/tools/GameLoop.h"
#include "platform/tools/LogPrinter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;
using namespace engine::tools;

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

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

std::string Plan(const AppOptions& o, RunPlan& plan) {
    plan.options = o;
    plan.content = o.content.empty() ? engine::ShippedContentRoot() : o.content;
    if (!fs::is_directory(plan.content))
        return "content folder \"" + plan.content.string() + "\" does not exist";
    plan.prefs = o.prefs.empty() ? PrefsStore::DefaultPath() : o.prefs;
    plan.remoteConfig =
        o.remoteConfig.empty() ? (plan.content / "remote-config.json").string() : o.remoteConfig;
    if (!plan.remoteConfig.starts_with("http://") && !fs::is_regular_file(plan.remoteConfig))
        return "remote configuration file \"" + plan.remoteConfig + "\" does not exist";
    plan.script = o.script;
    if (plan.script.empty() && !o.interactive && !o.seconds)
        plan.script = plan.content / "scripts" / "demo.txt";
    if (!plan.script.empty() && (!fs::is_regular_file(plan.script) || !std::ifstream(plan.script)))
        return "script \"" + plan.script.string() + "\" cannot be read";
    return "";
}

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
    Analytics::SetLogPath(Analytics::LogPathBeside(plan.prefs));
    SceneManager::SetContentRoot(plan.content);
}

bool LoadStartScene(const RunPlan& plan) {
    std::string name = plan.options.scene;
    if (name.empty()) {
        if (SceneManager::BuildList().empty()) {
            std::cerr << "game: the build list of \"" << plan.content.string()
                      << "\" names no scene\n";
            return false;
        }
        name = SceneManager::BuildList().front();
    }
    if (SceneManager::LoadNow(name))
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
    const int scriptFailures = interpreter.failures();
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
    if (plan.options.realtime || plan.options.interactive)
        std::cout << std::unitbuf;
    LogPrinter printer(std::cout);
    RunSummary summary;
    CommandInterpreter::SetSummaryReport([&summary](std::ostream& out) { summary.Print(out); });
    StartEngine(plan);
    GameLoop::Settings settings;
    settings.realtime = plan.options.realtime;
    if (plan.options.seconds)
        settings.limitUs = SecondsToUs(*plan.options.seconds);
    GameLoop loop(settings);
    loop.SetAfterFrame([&printer] {
        printer.CheckScene();
        printer.CheckApplication();
    });

    int failed = -1; // the start scene did not load
    if (LoadStartScene(plan)) {
        printer.CheckScene();
        failed = RunCommands(plan, loop);
        printer.CheckApplication();
    }
    PrintSummary(loop);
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
    if (parsed.options.help) {
        std::cout << HelpText();
        return 0;
    }
    RunPlan plan;
    if (std::string error = Plan(parsed.options, plan); !error.empty())
        return UsageError(error);
    return Run(plan);
}

// Whole runs of shipped scenes in fast-forward, as the `game` tool plays them, in game seconds
// per wall second.

#include "BenchSupport.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Frame.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"
#include "tool/GameState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace engine;

constexpr std::int64_t kFrameUs = 20'000;

void FreshGame() {
    bench::FreshGameWorld();
    Log::Reset();
}

// Plays `scene` (build index 0 when empty) for `seconds` from a fresh start, services in game
// time and an in-memory store.
void RunScene(benchmark::State& state, const std::string& scene, int seconds) {
    const int frames = static_cast<int>(seconds * 1'000'000LL / kFrameUs);
    for (auto _ : state) {
        FreshGame();
        Services::UseGameTime(true);
        PrefsStore::OpenInMemory();
        SceneLoading::SetContentRoot(engine::ShippedContentRoot());
        if (!SceneLoading::LoadNow(scene.empty() ? SceneManager::BuildList().front() : scene)) {
            state.SkipWithError("the scene does not load");
            break;
        }
        for (int i = 0; i < frames; ++i)
            RunFrame(kFrameUs);
    }
    FreshGame();
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The boot chain from build index 0: adverts, remote switches, splash and the next scene.
void BM_BootRun60s(benchmark::State& state) {
    RunScene(state, "", 60);
}
BENCHMARK(BM_BootRun60s)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass of the day and weather cycle and a little more.
void BM_WeatherPass360s(benchmark::State& state) {
    RunScene(state, "WeatherDemo", 360);
}
BENCHMARK(BM_WeatherPass360s)->Unit(benchmark::kMillisecond)->UseRealTime();

double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Busiest {
    double frameUs = 0; // an ordinary frame
    double loadUs = 0;  // a frame that ends in a newly loaded scene
};

// Plays the shipped playthrough as the `game` tool does and returns, per scene, its busiest
// frames in the main thread's CPU time; false when a script line failed.
bool PlayDemo(std::map<std::string, Busiest>& busiest) {
    FreshGame();
    Services::UseGameTime(true);
    const auto root = engine::ShippedContentRoot();
    RemoteConfig::DefaultInstance().SetSource((root / "remote-config.json").string());
    PrefsStore::OpenInMemory();
    SceneLoading::SetContentRoot(root);
    if (!SceneLoading::LoadNow(SceneManager::BuildList().front()))
        return false;
    gametool::GameLoop loop({});
    int handle = 0;
    double startUs = 0;
    loop.SetBeforeFrame([&] {
        handle = SceneManager::GetActiveScene().handle;
        startUs = ThreadCpuUs();
    });
    loop.SetAfterFrame([&] {
        const double tookUs = ThreadCpuUs() - startUs;
        const Scene scene = SceneManager::GetActiveScene();
        Busiest& b = busiest[scene.name];
        double& slot = scene.handle != handle ? b.loadUs : b.frameUs;
        slot = std::max(slot, tookUs);
    });
    std::ostringstream out;
    gametool::CommandInterpreter interpreter(loop, out, out);
    std::ifstream script(root / "scripts" / "demo.txt");
    interpreter.Run(script, "demo.txt");
    return interpreter.failures() == 0;
}

// The shipped playthrough's busiest frames per scene, every frame timed (load frames included):
// each counter is the least over the runs of a run's busiest, so that a frame slowed by another
// process in one run does not count. The first run of a process also parses every scene file;
// first_run_load_us is its busiest load frame.
void BM_PlaythroughFrames(benchmark::State& state) {
    gametool::CommandInterpreter::SetStateReport(&PrintGameState);
    gametool::CommandInterpreter::SetSummaryReport([](std::ostream&) {});
    std::map<std::string, Busiest> least;
    double firstRunLoadUs = -1;
    for (auto _ : state) {
        std::map<std::string, Busiest> run;
        if (!PlayDemo(run)) {
            state.SkipWithError("a line of the playthrough failed");
            break;
        }
        for (const auto& [scene, b] : run) {
            if (firstRunLoadUs < 0 || !least.contains(scene)) {
                least[scene] = b;
                continue;
            }
            least[scene].frameUs = std::min(least[scene].frameUs, b.frameUs);
            least[scene].loadUs = std::min(least[scene].loadUs, b.loadUs);
        }
        if (firstRunLoadUs < 0)
            for (const auto& [scene, b] : run)
                firstRunLoadUs = std::max(firstRunLoadUs, b.loadUs);
    }
    FreshGame();
    for (const auto& [scene, b] : least) {
        state.counters[scene + "_frame_us"] = b.frameUs;
        state.counters[scene + "_load_us"] = b.loadUs;
    }
    state.counters["first_run_load_us"] = firstRunLoadUs;
}
BENCHMARK(BM_PlaythroughFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

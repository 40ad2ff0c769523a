// Whole runs of shipped scenes in fast-forward, as the `game` tool plays them, in game seconds
// per wall second.

#include "BenchSupport.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Frame.h"
#include "platform/services/Services.h"

#include <benchmark/benchmark.h>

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

} // namespace

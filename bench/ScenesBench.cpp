/*
 * Registers one benchmark per scene of the build list while the program's statics are initialised,
 * so the names exist before main starts. Each iteration builds a fresh world and loads its scene
 * off the clock, then runs the frames on it, timing each one separately as well to find the
 * slowest.
 */
#include "BenchSupport.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Frame.h"
#include "platform/services/Services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace engine;

constexpr std::int64_t kFrameUs = 20'000;
// At 20,000 us a frame, 50 frames make one game second, so 60 * 50 = 3,000 frames make 60 s.
constexpr int kFrames = 60 * 50; // one game minute

// A minute of play from the start of each shipped scene (hand-overs to later scenes included),
// reporting its busiest frame beside the mean.
void BM_SceneBusiestFrame(benchmark::State& state, const std::string& scene) {
    double busiestUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::FreshGameWorld();
        PrefsStore::OpenInMemory();
        SceneLoading::SetContentRoot(engine::ShippedContentRoot());
        if (!SceneLoading::LoadNow(scene)) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            RunFrame(kFrameUs);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            // The maximum is declared outside the iteration loop, so three iterations report the
            // slowest of 9,000 frames, not an average of three maxima.
            busiestUs = std::max(busiestUs, took.count());
        }
        state.PauseTiming();
        bench::FreshWorld();
        PrefsStore::Close();
        Services::Reset();
        state.ResumeTiming();
    }
    state.counters["busiest_frame_us"] = busiestUs;
    state.counters["per_frame"] = bench::PerUnit(kFrames);
}

// One benchmark per scene of the shipped build list.
const bool registered = [] {
    // The root is set before the list is read, and reset afterwards; each benchmark iteration sets
    // it again for itself.
    SceneLoading::SetContentRoot(engine::ShippedContentRoot());
    for (const auto& scene : SceneManager::BuildList())
        benchmark::RegisterBenchmark(("BM_SceneBusiestFrame/" + scene).c_str(),
                                     BM_SceneBusiestFrame, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    SceneLoading::Reset();
    return true;
}();

} // namespace

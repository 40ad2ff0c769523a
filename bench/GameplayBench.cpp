#include "BenchSupport.h"
#include "Script/LevelsTT.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Frame.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using namespace engine;

constexpr std::int64_t kFrameUs = 20'000;

using bench::FreshWorld;
using bench::PerUnit;

// Each iteration loads the shipped gameplay scene for a level and runs its start-up frame
// untimed, sets up the stage, then times `frames` frames of it.
void RunGameplay(benchmark::State& state, int level, int frames,
                 const std::function<void()>& stage) {
    bench::FreshGameWorld();
    PrefsStore::OpenInMemory();
    SceneLoading::SetContentRoot(engine::ShippedContentRoot());
    LevelsTT::LevelNo = level;
    for (auto _ : state) {
        state.PauseTiming();
        if (!SceneLoading::LoadNow("FarmerGamePlay")) {
            state.SkipWithError("the gameplay scene did not load");
            break;
        }
        RunFrame(kFrameUs);
        stage();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i)
            RunFrame(kFrameUs);
    }
    state.counters["per_frame"] = PerUnit(frames);
    state.counters["objects"] = static_cast<double>(Engine::ObjectCount());
    FreshWorld();
    PrefsStore::Close();
}

// The farm intro's 3 s opening: its routine's steps, the music switching and the minimap.
void BM_GameplayOpening(benchmark::State& state) {
    RunGameplay(state, 6, 150, [] {});
}
BENCHMARK(BM_GameplayOpening)->Unit(benchmark::kMicrosecond);

// The garage's 5 s cut-scene to the start line, up to the transition its signal calls.
void BM_GameplayCutScene(benchmark::State& state) {
    RunGameplay(state, 4, 250, [] { Engine::AtPath("/Level4/L4Anim")->SetActive(true); });
}
BENCHMARK(BM_GameplayCutScene)->Unit(benchmark::kMicrosecond);

} // namespace

#include "platform/core/GameObject.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// The path of the deepest object of a chain n objects deep: linear in n.
void BM_PathOfDeepChain(benchmark::State& state) {
    ResetRuntime();
    GameObject* leaf = &CreateGameObject("Link");
    for (int i = 1; i < state.range(0); ++i)
        leaf = &CreateGameObject("Link", &leaf->transform());
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->Path());
    state.SetComplexityN(state.range(0));
    ResetRuntime();
}
BENCHMARK(BM_PathOfDeepChain)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A scene of n objects under one root, each with a transform: read and built whole, then
// refused for its unknown field, so that nothing is kept.
void BM_CheckWideScene(benchmark::State& state) {
    ResetRuntime();
    std::string text = R"({"objects": [{"name": "Root", "children": [)";
    for (int i = 0; i < state.range(0); ++i)
        text += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                R"(", "transform": {"position": [1, 2, 3]}})";
    text += "]}], \"nope\": 1}";
    for (auto _ : state)
        benchmark::DoNotOptimize(SceneLoading::LoadFromText(text, "Wide"));
    state.SetComplexityN(state.range(0));
    ResetRuntime();
}
BENCHMARK(BM_CheckWideScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Frame.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

constexpr std::int64_t kFrameUs = 20'000;

// Nine routes of eight waypoints each, `distance` units from the spawner, and a car template with
// an AI controller that stays put (so only the churn moves cars out of the radius). The cars have
// no colliders: many share a waypoint, and their overlaps would time the contact search instead.
std::string TrafficScene(int maxCars, float distance) {
    std::string routes, lists;
    for (int r = 0; r < 9; ++r) {
        std::string children, list;
        for (int w = 0; w < 8; ++w) {
            children += std::string(w ? "," : "") + R"({"name": "W)" + std::to_string(w) +
                        R"(", "transform": {"position": [)" + std::to_string(distance) + ", 0, " +
                        std::to_string(r * 8 + w) + "]}}";
            list += std::string(w ? "," : "") + "\"/R" + std::to_string(r) + "/W" +
                    std::to_string(w) + "\"";
        }
        routes += R"({"name": "R)" + std::to_string(r) +
                  R"(", "components": [{"type": "AIWaypointsContainer"}], "children": [)" +
                  children + "]},";
        lists += ", \"waypoints" + std::to_string(r + 1) + "\": [" + list + "]";
    }
    return R"({"templates": [{"name": "Van", "components": [
        {"type": "Rigidbody"}, {"type": "AICarController", "maxSpeed": 0}]}],
      "objects": [)" +
           routes + R"({"name": "Spawner", "components": [{"type": "CarSpawner", "cars": ["#Van"],
        "maxCars": )" +
           std::to_string(maxCars) + lists + "}]}]}";
}

using bench::FreshWorld;
using bench::PerUnit;

// One frame of a spawner keeping n cars; with `churn` every car is beyond the radius, so each
// frame destroys all n and spawns n replacements.
void RunTraffic(benchmark::State& state, bool churn) {
    bench::FreshGameWorld();
    const int n = static_cast<int>(state.range(0));
    auto diagnostics = SceneLoading::LoadFromText(TrafficScene(n, churn ? 100.0f : 30.0f), "Bench");
    if (!diagnostics.empty()) {
        state.SkipWithError(diagnostics.front().c_str());
        return;
    }
    RunFrame(kFrameUs); // start-up: the first n cars
    RunFrame(kFrameUs);
    for (auto _ : state)
        RunFrame(kFrameUs);
    state.counters["per_car"] = PerUnit(n);
    state.counters["objects"] = static_cast<double>(Engine::ObjectCount());
    FreshWorld();
}

void BM_TrafficSteady(benchmark::State& state) {
    RunTraffic(state, false);
}
BENCHMARK(BM_TrafficSteady)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TrafficChurn(benchmark::State& state) {
    RunTraffic(state, true);
}
BENCHMARK(BM_TrafficChurn)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

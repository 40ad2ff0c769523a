#include "GameRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace engine;

void RegisterOnce() {
    static const bool registered = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)registered;
}

// n colliders on a jittered square grid 2 units apart, so the plane grows with n and each collider
// has about the same number of neighbours: boxes and spheres, one in four a trigger. Static: every
// other object has a kinematic body. Moving: every object has a body and all drift together, so
// the contacts stay the same while the colliders cross grid cells. Each collider sits `depth` deep:
// its chain's root holds the grid position, the objects between add nothing.
void SpreadOverPlane(int n, bool moving, int depth = 1) {
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<float> jitter(-0.9f, 0.9f);
    std::uniform_real_distribution<float> extent(0.8f, 2.2f);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        GameObject* top = &CreateGameObject(std::string("C").append(std::to_string(i)));
        top->transform().SetPosition({static_cast<float>(i % side) * 2.0f + jitter(rng), 0,
                                      static_cast<float>(i / side) * 2.0f + jitter(rng)});
        GameObject* leaf = top;
        for (int level = 1; level < depth; ++level)
            leaf = &CreateGameObject("link", &leaf->transform());
        GameObject& go = *leaf;
        if (i % 3 == 0) {
            auto& sphere = go.AddComponent<SphereCollider>();
            sphere.radius = extent(rng) * 0.5f;
            sphere.isTrigger = i % 4 == 0;
        } else {
            auto& box = go.AddComponent<BoxCollider>();
            box.size = {extent(rng), 1, extent(rng)};
            box.isTrigger = i % 4 == 0;
        }
        if (moving) {
            go.AddComponent<Rigidbody>().velocity = {5, 0, 3};
        } else if (i % 2 == 0) {
            go.AddComponent<Rigidbody>().isKinematic = true;
        }
    }
}

void ContactStep(benchmark::State& state, int n, bool moving, int depth = 1) {
    RegisterOnce();
    ResetRuntime();
    SpreadOverPlane(n, moving, depth);
    Physics::StepContacts(); // the enters; the loop times steady steps
    for (auto _ : state)
        Physics::StepContacts();
    state.counters["contacts"] = Physics::ContactCount();
    state.counters["per_collider"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ResetRuntime();
}

void BM_ContactStepStatic(benchmark::State& state) {
    ContactStep(state, static_cast<int>(state.range(0)), false);
}
void BM_ContactStepMoving(benchmark::State& state) {
    ContactStep(state, static_cast<int>(state.range(0)), true);
}

BENCHMARK(BM_ContactStepStatic)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactStepMoving)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1000 resting colliders, each at the end of a chain this deep: with world poses cached, depth
// should cost nothing.
void BM_ContactStepAtDepth(benchmark::State& state) {
    ContactStep(state, 1000, false, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ContactStepAtDepth)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

// The world position of an object ten deep whose chain did not move.
void BM_WorldPositionTenDeep(benchmark::State& state) {
    ResetRuntime();
    GameObject* leaf = &CreateGameObject("L0");
    for (int level = 1; level < 10; ++level) {
        std::string name = "L";
        name += std::to_string(level);
        leaf = &CreateGameObject(name, &leaf->transform());
        leaf->transform().SetLocalPosition({1, 2, 3});
        leaf->transform().SetLocalEulerAngles({0, 30, 10});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->transform().position());
    ResetRuntime();
}
BENCHMARK(BM_WorldPositionTenDeep);

} // namespace

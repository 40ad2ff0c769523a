#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/runtime/Frame.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr std::int64_t kFrameUs = 20'000;

// A behaviour with every per-frame handler and nothing to do in any of them.
class Idle : public Component {
public:
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};

// Starts routines that wait forever or resume every frame.
class Waiter : public Component {
public:
    Routine Forever() { co_await WaitForSeconds(1e9); }
    Routine EveryFrame() {
        while (true)
            co_await NextFrame{};
    }
};

// Adds the frame time to a total in its frame handler and does nothing else.
class Accumulator : public Component {
public:
    float total = 0;
    void Update() override { total += Time::deltaTime; }
};

// Loops on a 0.6 s wait for as long as it lives.
class Looper : public Component {
public:
    Routine Loop() {
        while (true)
            co_await WaitForSeconds(0.6);
    }
};

// Registered as the game registers its types, so each phase knows which handlers they override.
void FreshWorld() {
    static const bool registered = [] {
        Registry::Register<Idle>("BenchIdle");
        Registry::Register<Waiter>("BenchWaiter");
        Registry::Register<Accumulator>("BenchAccumulator");
        Registry::Register<Looper>("BenchLooper");
        return true;
    }();
    (void)registered;
    ResetRuntime();
}

// Seconds per unit of work in one iteration, shown in Google Benchmark's counter column.
benchmark::Counter PerUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

// One frame over n objects that each carry one idle behaviour.
void BM_FrameIdleComponents(benchmark::State& state) {
    FreshWorld();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        CreateGameObject("Idle" + std::to_string(i)).AddComponent<Idle>();
    RunFrame(kFrameUs); // the start-up handlers; the loop times steady frames
    for (auto _ : state)
        RunFrame(kFrameUs);
    state.counters["per_component"] = PerUnit(n);
    FreshWorld();
}
BENCHMARK(BM_FrameIdleComponents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame over n routines started from the same waiter; steady frames are timed.
void RunRoutineFrames(benchmark::State& state, Routine (Waiter::*routine)()) {
    FreshWorld();
    const int n = static_cast<int>(state.range(0));
    auto& waiter = CreateGameObject("Waiter").AddComponent<Waiter>();
    for (int i = 0; i < n; ++i)
        waiter.StartCoroutine((waiter.*routine)());
    RunFrame(kFrameUs);
    for (auto _ : state)
        RunFrame(kFrameUs);
    state.counters["per_routine"] = PerUnit(n);
    state.counters["routines"] = Scheduler::RoutineCount();
    FreshWorld();
}

// n routines wait for a time that never comes.
void BM_FrameRoutinesWaiting(benchmark::State& state) {
    RunRoutineFrames(state, &Waiter::Forever);
}
BENCHMARK(BM_FrameRoutinesWaiting)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each of n routines is resumed once a frame.
void BM_FrameRoutinesResumed(benchmark::State& state) {
    RunRoutineFrames(state, &Waiter::EveryFrame);
}
BENCHMARK(BM_FrameRoutinesResumed)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame over n objects whose one behaviour adds the frame time to a float.
void BM_FrameAccumulators(benchmark::State& state) {
    FreshWorld();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        CreateGameObject("Acc" + std::to_string(i)).AddComponent<Accumulator>();
    RunFrame(kFrameUs);
    for (auto _ : state)
        RunFrame(kFrameUs);
    state.counters["per_object"] = PerUnit(n);
    FreshWorld();
}
BENCHMARK(BM_FrameAccumulators)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame over n objects, each looping a routine on a 0.6 s wait.
void BM_FrameRoutinesLoopingOnAWait(benchmark::State& state) {
    FreshWorld();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& looper = CreateGameObject("Loop" + std::to_string(i)).AddComponent<Looper>();
        looper.StartCoroutine(looper.Loop());
    }
    RunFrame(kFrameUs);
    for (auto _ : state)
        RunFrame(kFrameUs);
    state.counters["per_routine"] = PerUnit(n);
    FreshWorld();
}
BENCHMARK(BM_FrameRoutinesLoopingOnAWait)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying n objects (each with a behaviour and a routine) in one frame.
void BM_DestroyObjectsInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        FreshWorld();
        std::vector<GameObject*> objects;
        for (int i = 0; i < n; ++i) {
            auto& looper = CreateGameObject("Doomed" + std::to_string(i)).AddComponent<Looper>();
            looper.StartCoroutine(looper.Loop());
            objects.push_back(&looper.gameObject());
        }
        RunFrame(kFrameUs);
        state.ResumeTiming();
        for (GameObject* g : objects)
            Destroy(g);
        RunFrame(kFrameUs);
    }
    state.counters["per_object"] = PerUnit(n);
    FreshWorld();
}
BENCHMARK(BM_DestroyObjectsInOneFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

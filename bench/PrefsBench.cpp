#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Frame.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr std::int64_t kFrameUs = 20'000;
constexpr int kFrames = 1000;

// A store file of the benchmark's own in the temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() : dir_(fs::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        ResetRuntime();
        PrefsStore::Open(dir_ / "prefs.sqlite");
        PlayerPrefs::SetInt("TotalCash", 500);
        PlayerPrefs::SetString("Name", "Player");
        RunFrame(kFrameUs);
    }
    ~TempStore() {
        ResetRuntime();
        fs::remove_all(dir_);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

private:
    fs::path dir_;
};

// Seconds per frame, shown in Google Benchmark's counter column.
benchmark::Counter PerFrame() {
    return benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
}

// 1,000 frames, each changing one key: one transaction per frame. Real time, since the
// frame waits for the file.
void BM_PrefsChangedKeyEachFrame(benchmark::State& state) {
    TempStore store;
    int cash = 500;
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame) {
            PlayerPrefs::SetInt("TotalCash", ++cash);
            RunFrame(kFrameUs);
        }
    state.counters["per_frame"] = PerFrame();
}
BENCHMARK(BM_PrefsChangedKeyEachFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 frames, each setting a key to the value it holds: nothing is written.
void BM_PrefsUnchangedKeyEachFrame(benchmark::State& state) {
    TempStore store;
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame) {
            PlayerPrefs::SetInt("TotalCash", 500);
            RunFrame(kFrameUs);
        }
    state.counters["per_frame"] = PerFrame();
}
BENCHMARK(BM_PrefsUnchangedKeyEachFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

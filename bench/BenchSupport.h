#pragma once

#include "GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"

#include <benchmark/benchmark.h>

namespace bench {

// No objects, scenes, contacts or clock left from an earlier benchmark.
inline void FreshWorld() {
    engine::ResetRuntime();
}

// The game's types registered once, a fresh world and no log kept in memory.
inline void FreshGameWorld() {
    static const bool registered = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)registered;
    FreshWorld();
    engine::Log::SetKeepEntries(false);
    // As the game keeps its analytics log beside its store: never in the user's own folder.
    engine::Analytics::SetLogPath(std::filesystem::temp_directory_path() /
                                  "farmgame-bench-analytics.jsonl");
}

// Seconds per unit of work in one iteration, shown in Google Benchmark's counter column.
inline benchmark::Counter PerUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

} // namespace bench

#!/usr/bin/env bash
# The reliability suite, long form (scripts/test.sh runs the same tests in a short form):
#   - the shipped playthrough killed with SIGKILL at random moments (KILLS, default 1,000);
#   - the ad network misbehaving over CHAOS_SECONDS game seconds of play (default 10,000),
#     under ThreadSanitizer;
#   - every fuzz target for FUZZ_RUNS executions (scripts/fuzz.sh --runs; default 10,000,000),
#     each split over FUZZ_JOBS processes (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
kills=${KILLS:-1000}
chaosSeconds=${CHAOS_SECONDS:-10000}

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs" --target game_tests
echo "== playthrough killed $kills times"
GAME_KILL_CYCLES=$kills build/test/game_tests --gtest_filter='PlaythroughKill.*'

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target game_tests
echo "== ad network chaos over $chaosSeconds game seconds"
GAME_CHAOS_SECONDS=$chaosSeconds TSAN_OPTIONS=halt_on_error=1 \
    build/tsan/game_tests --gtest_filter='ThreadedAdChaos.*'

echo "== fuzz targets"
FUZZ_RUNS=${FUZZ_RUNS:-10000000} FUZZ_JOBS=${FUZZ_JOBS:-$jobs} scripts/fuzz.sh --runs

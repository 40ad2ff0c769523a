#!/usr/bin/env bash
# Builds and runs the benchmarks; arguments go to the benchmark runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target game_bench
exec build/bench/game_bench "$@"

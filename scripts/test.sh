#!/usr/bin/env bash
# Sets up a fresh Debian machine, checks the engine layer's seal, builds the tests under the
# sanitizers and runs them all, then runs each fuzz target for FUZZ_SECONDS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The engine layer's seal, before anything is built.
scripts/check-layers.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
# The threaded tests, built alone, also run under ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target game_tests
ctest --preset tsan -j "$jobs"
# A short run of every fuzz target; scripts/reliability.sh runs them for millions of inputs.
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the tests under the sanitizers and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
# The tests of the service threads also run under ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target game_tests
ctest --preset tsan -j "$jobs"

#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and runs it; arguments go to `game`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
    cd "$root"
    scripts/deps.sh >&2
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target game >&2
)
# With no arguments the demo plays on a fresh preference store of its own, so that it sees the
# first run every time.
if [ $# -eq 0 ]; then
    store=$(mktemp -d)
    trap 'rm -rf "$store"' EXIT
    "$root/build/release/game" --prefs "$store/prefs.sqlite"
    exit
fi
# Run from the caller's folder, so that relative paths in the arguments mean what they say.
exec "$root/build/release/game" "$@"

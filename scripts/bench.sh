#!/usr/bin/env bash
# Builds and runs the benchmarks (arguments go to the benchmark runner), then the shipped
# playthrough, and ends with one summary table of every figure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh jq time bsdextrautils
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target game_bench game
out=build/bench
build/bench/game_bench --benchmark_out="$out/results.json" --benchmark_out_format=json "$@"

# The playthrough from an empty store of its own, timed by the wall clock, with its peak memory.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/time -f '%e %M' -o "$work/time" build/bench/game --prefs "$work/prefs.sqlite" \
    >"$work/log" || echo "bench.sh: the playthrough exited with $?" >&2
read -r wallSeconds peakKb <"$work/time"
gameSeconds=$(sed -n 's/^summary: .*game time \([0-9.]*\) s.*/\1/p' "$work/log" | tail -n 1)

echo
echo "Summary"
{
    printf 'figure\tvalue\textra\n'
    jq -r '.benchmarks[] | select(.run_type == "iteration") |
        [.name, "\(.real_time | . * 1000 | round / 1000) \(.time_unit)",
         ([to_entries[] | select(.key | IN("name", "family_index", "per_family_instance_index",
             "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
             "real_time", "cpu_time", "time_unit", "aggregate_name", "aggregate_unit",
             "label", "error_occurred", "error_message") | not) |
           if (.key | startswith("per_")) then "\(.key)=\(.value * 1e10 | round / 10) ns"
           else "\(.key)=\(.value | if type == "number" then (. * 1000 | round / 1000) else . end)"
           end]
          | join(" "))] | @tsv' "$out/results.json"
    printf 'playthrough game seconds per wall second\t%s\t%s game s in %s wall s\n' \
        "$(awk -v g="${gameSeconds:-0}" -v w="$wallSeconds" 'BEGIN { printf "%.0f", (w > 0 ? g / w : 0) }')" \
        "${gameSeconds:-?}" "$wallSeconds"
    printf 'playthrough peak memory\t%s MiB\t\n' "$(awk -v k="$peakKb" 'BEGIN { printf "%.1f", k / 1024 }')"
} | column -t -s $'\t'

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

# The playthrough, five times, each from an empty store of its own: the best wall time (read
# from the shell's microsecond clock) and the largest peak memory.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wallSeconds="" peakKb=0
for run in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time" build/bench/game --prefs "$work/prefs$run.sqlite" \
        >"$work/log" || echo "bench.sh: the playthrough exited with $?" >&2
    took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
    wallSeconds=$(awk -v w="$wallSeconds" -v t="$took" 'BEGIN { print (w == "" || t < w) ? t : w }')
    peakKb=$(awk -v p="$peakKb" -v m="$(cat "$work/time")" 'BEGIN { print (m > p) ? m : p }')
done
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
    printf 'playthrough game seconds per wall second\t%s\t%s game s in %s wall s, best of 5\n' \
        "$(awk -v g="${gameSeconds:-0}" -v w="$wallSeconds" 'BEGIN { printf "%.0f", (w > 0 ? g / w : 0) }')" \
        "${gameSeconds:-?}" "$wallSeconds"
    printf 'playthrough peak memory\t%s MiB\t\n' "$(awk -v k="$peakKb" 'BEGIN { printf "%.1f", k / 1024 }')"
} | column -t -s $'\t'

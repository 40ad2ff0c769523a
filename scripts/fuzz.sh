#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs them on corpora seeded from the
# shipped content, in build/fuzz/corpus/<target> (kept between runs).
#   scripts/fuzz.sh [SECONDS]   every target at once, each for SECONDS (default 60)
#   scripts/fuzz.sh --runs      each target in turn for FUZZ_RUNS executions (default
#                               10,000,000), split over FUZZ_JOBS processes (default: one per
#                               core)
# Scene inputs are cut to 4 KiB: a whole shipped scene takes ~45 ms a run under the sanitizers,
# and the tests load those in full.
# A crash, leak or time-out stops with its input in build/fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
targets=(SceneLoaderFuzz GameConfigDataFuzz CommandInterpreterFuzz)
out=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

seed() {
    local corpus=$out/corpus/$1
    mkdir -p "$corpus" "$out/artifacts" "$out/logs"
    case $1 in
        SceneLoaderFuzz) cp content/scenes/*.json content/templates/*.json "$corpus" ;;
        GameConfigDataFuzz)
            cp content/remote-config.json "$corpus"
            # The record itself: the "FarmingData" string, unescaped.
            sed -n 's/.*"FarmingData": "\(.*\)".*/\1/p' content/remote-config.json |
                sed 's/\\"/"/g' >"$corpus/FarmingData.json" ;;
        CommandInterpreterFuzz)
            cp content/scripts/*.txt "$corpus"
            # Every command once, on the paths of the target's own scene.
            cat >"$corpus/every-command.txt" <<'EOF'
help
tree /Canvas
state /Car
tap Play
tap /Canvas/Panel/Close
type Field Player One
touch 540 960
swipe /Car up
swipe 10 10 left
signal /Car Nothing 1
set-active /Canvas/Panel on
place /Car /Markers/B
drive /Car /Markers/A /Markers/B 50
timescale 0.5
frames 1
wait 0.02
pause
resume
prefs
scene
summary
load Fuzz
quit
EOF
            ;;
    esac
}

# Runs one fuzzing process; its log goes to build/fuzz/logs/<target>.<n>.log.
fuzz_one() {
    local target=$1 n=$2
    shift 2
    local limits=()
    [ "$target" = SceneLoaderFuzz ] && limits=(-max_len=4096)
    "$out/$target" "${limits[@]}" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$target-" "$@" "$out/corpus/$target" \
        >"$out/logs/$target.$n.log" 2>&1
}

# Executions of a target's processes, summed over their logs.
executions() {
    cat "$out/logs/$1".*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}'
}

report() {
    local target=$1 status=$2
    if [ "$status" -ne 0 ]; then
        echo "$target: FAILED (see $out/logs/$target.*.log and $out/artifacts/)" >&2
        grep -h -m 3 -E "ERROR|SUMMARY|Test unit written" "$out/logs/$target".*.log >&2 || true
        return 1
    fi
    echo "$target: $(executions "$target") executions, no failure"
}

rm -f "$out"/logs/*.log
failed=0
if [ "${1:-}" = "--runs" ]; then
    jobs=${FUZZ_JOBS:-$(nproc)}
    for target in "${targets[@]}"; do
        seed "$target"
        runs=${FUZZ_RUNS:-10000000}
        echo "== $target: $runs executions over $jobs processes"
        start=$SECONDS
        pids=()
        for n in $(seq 1 "$jobs"); do
            fuzz_one "$target" "$n" -runs=$(((runs + jobs - 1) / jobs)) &
            pids+=($!)
        done
        status=0
        for pid in "${pids[@]}"; do wait "$pid" || status=1; done
        report "$target" "$status" || failed=1
        echo "   in $((SECONDS - start)) s"
    done
else
    seconds=${1:-60}
    pids=()
    for target in "${targets[@]}"; do
        seed "$target"
        fuzz_one "$target" 1 -max_total_time="$seconds" &
        pids+=($!)
    done
    echo "== ${targets[*]}: $seconds s each, at once"
    for i in "${!targets[@]}"; do
        status=0
        wait "${pids[$i]}" || status=1
        report "${targets[$i]}" "$status" || failed=1
    done
fi
exit $failed

#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench and runs them:
#   link_bench: ReadTable(16) unpaced and paced at 9600 baud, a full configuration read paced
#               at 9600 baud, a parameter write with its read-backs paced at 9600 baud, the
#               identification texts, a backup, the program's identification asked again,
#               against the simulated regulator, and the quick search over an
#               empty bus and with one station measured, against what the wire allows;
#   log_bench:  one line added to a started measurement log of 100,000 lines;
#   ui_bench:   the UI thread's answer time with a silent simulated regulator and polling on
#               (a minute), and its time per poll with an answering one (30 s);
#   traffic_bench: a transaction's two lines added to the traffic window holding 100,000 lines;
#   trend_bench: a reading appended to a full 24-hour trend and the plot repainted, following the
#               whole day and one hour, and the memory of the full day;
#   bridge_bench: 1000 and then 5000 commands at once to the MQTT bridge on a line paced at 9600
#               baud, with a mosquitto broker on a loopback port: the longest time between
#               live-value states, the writes' time against the wire, and the bridge's CPU time
#               growing with the commands;
#   stations_bench: five stations through one bridge on a line paced at 9600 baud, read back to
#               back: readings per second against the wire, all answering and one silent; and
#               32 stations announced with their texts, again after the broker's restart and
#               after a station's silence, with the texts asked each time;
#   soak_bench: 40 hours of readings polled fast with the trend and traffic windows open and the
#               log on: resident memory and the UI thread's work per reading, hour by hour.
# Every figure is printed beside its budget; the script goes through all of them and fails at
# the end when one was missed (each benchmark's verdict; scripts/bench_budgets.py for the
# Google Benchmark ones). Takes about three minutes and the soak's few; extra arguments go to
# link_bench and log_bench (e.g. --benchmark_filter=Unpaced); UI_BENCH_SECONDS shortens the UI
# run, SOAK_BENCH_HOURS the soak.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
"$root/scripts/deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKALVETRA_BENCH=ON -DKALVETRA_TESTS=OFF -DKALVETRA_FUZZ=OFF -DKALVETRA_GUI=ON >/dev/null
cmake --build "$build" --target link_bench log_bench ui_bench traffic_bench trend_bench bridge_bench stations_bench soak_bench

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
missed=()
# NAME COMMAND...: runs one, noting it when it misses a budget or fails.
run() {
    local name=$1
    shift
    echo "== $name"
    "$@" || missed+=("$name")
}
# NAME KIND COMMAND...: a Google Benchmark run, its figures then checked against their budgets.
run_google() {
    local name=$1 kind=$2
    shift 2
    echo "== $name"
    if "$@" --benchmark_out="$results/$kind.json" --benchmark_out_format=json; then
        echo "-- $name against its budgets"
        python3 "$root/scripts/bench_budgets.py" "$kind" "$results/$kind.json" || missed+=("$name")
    else
        missed+=("$name")
    fi
}

run_google link_bench link "$build/bench/link_bench" --benchmark_counters_tabular=true "$@"
run_google log_bench log "$build/bench/log_bench" --benchmark_counters_tabular=true "$@"
run_google traffic_bench traffic env QT_QPA_PLATFORM=offscreen "$build/bench/traffic_bench" \
    --benchmark_counters_tabular=true
run trend_bench env QT_QPA_PLATFORM=offscreen "$build/bench/trend_bench"
run ui_bench env QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" "${UI_BENCH_SECONDS:-60}"
run bridge_bench "$build/bench/bridge_bench"
run stations_bench "$build/bench/stations_bench"
run soak_bench env QT_QPA_PLATFORM=offscreen "$build/bench/soak_bench" "${SOAK_BENCH_HOURS:-40}"

if [ ${#missed[@]} -gt 0 ]; then
    echo "budgets missed or runs failed: ${missed[*]}"
    exit 1
fi
echo "every figure within its budget"

#!/usr/bin/env bash
# Builds link_bench (Release) in build-bench and runs it: ReadTable(16) unpaced and paced at
# 9600 baud, and a full configuration read paced at 9600 baud, against the simulated regulator.
# Takes about half a minute; extra arguments go to the benchmark (e.g. --benchmark_filter=Unpaced).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKALVETRA_BENCH=ON -DKALVETRA_TESTS=OFF -DKALVETRA_FUZZ=OFF -DKALVETRA_GUI=OFF >/dev/null
cmake --build "$build" --target link_bench

"$build/bench/link_bench" --benchmark_counters_tabular=true "$@"

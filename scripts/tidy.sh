#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every source file of the programs and
# libraries (after installing what is missing and configuring build/ for its compile commands).
# Any finding fails. Extra arguments are file name patterns to check only those. KALVETRA_JOBS
# caps the build's and clang-tidy's parallel jobs (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KALVETRA_JOBS:-$(nproc)}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The moc files and Qt's resources are generated; the build makes them.
cmake --build "$root/build" --parallel "$jobs" >/dev/null
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' | grep -v -E '^(tests|bench|fuzz)/')
if [ $# -gt 0 ]; then
    mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E "$(IFS='|'; echo "$*")")
fi
run-clang-tidy -quiet -p "$root/build" -j "$jobs" "${files[@]/#/$root/}"

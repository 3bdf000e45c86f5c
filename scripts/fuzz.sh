#!/usr/bin/env bash
# Builds link_fuzz (clang, libFuzzer, AddressSanitizer, UBSan) in build-fuzz and runs it for a
# bounded time on a copy of the seed corpus. Usage: scripts/fuzz.sh [SECONDS]   (default 60)
# Exits non-zero when the fuzzer stops on a crash or a failed check; the input that did it is
# left in fuzz-out/.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
out="$root/fuzz-out"
"$root/scripts/deps.sh"

# The core is instrumented for coverage too (fuzzer-no-link), or the fuzzer would not see into
# the checks it is meant to exercise.
sanitize="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKALVETRA_FUZZ=ON -DKALVETRA_TESTS=OFF -DKALVETRA_BENCH=OFF -DKALVETRA_GUI=OFF \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
cmake --build "$build" --target link_fuzz

rm -rf "$out"
mkdir -p "$out/corpus"
cp "$root"/fuzz/corpus/* "$out/corpus/"
# Inputs that once failed stay in the run.
find "$root/fuzz/regressions" -type f ! -name README -exec cp {} "$out/corpus/" \;

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
set +e
"$build/fuzz/link_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" 2>&1 | tee "$out/fuzz.log"
status=${PIPESTATUS[0]}
set -e

echo
if [[ $status -ne 0 ]]; then
    echo "link_fuzz failed (exit $status); reproducer: $(ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* 2>/dev/null | head -1)"
    exit "$status"
fi
runs="$(grep -oE 'Done [0-9]+ runs' "$out/fuzz.log" | tail -1)"
echo "link_fuzz: ${runs:-no final stats line} in ${seconds} s, no crash"

#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (after
# installing what is missing) and runs every test under them. A leak, a bad access or undefined
# behaviour fails the test it happens in. Extra arguments go to ctest (e.g. -R protocol_tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
"$root/scripts/deps.sh"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVETRA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel
cd "$build"
export XDG_CONFIG_HOME="$build/test-config"
export XDG_DATA_HOME="$build/test-data"
export QT_QPA_PLATFORM=offscreen
# Qt's and fontconfig's caches live for the process and are not leaks of ours.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=0 exitcode=66 strict_string_checks=1 detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=67"
ctest --output-on-failure --parallel 2 --timeout 900 "$@"

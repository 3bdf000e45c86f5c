#!/usr/bin/env bash
# Builds everything with ThreadSanitizer in build-tsan/ (after installing what is missing) and
# runs every test under it. A data race fails the test it happens in. Takes about ten minutes.
# Extra arguments go to ctest (e.g. -R protocol_tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tsan"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVETRA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --parallel
cd "$build"
export XDG_CONFIG_HOME="$build/test-config"
export QT_QPA_PLATFORM=offscreen
# Qt's own libraries are not built with the sanitizer, so it cannot see how they synchronise
# themselves: what they do (and the threads they start for themselves) is left out. Every access
# of our code, on the UI thread, the bus thread and the simulator's threads, is checked. The
# tests start programs (QProcess) after threads are running.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ignore_noninstrumented_modules=1 die_after_fork=0"
ctest --output-on-failure --parallel 2 --timeout 900 "$@"

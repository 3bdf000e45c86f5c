#!/usr/bin/env bash
# Configures and builds into build/ (after installing what is missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# KALVETRA_WERROR=ON (as scripts/test.sh sets it) makes every warning an error; unset, the
# build keeps what it was configured with, so that a run after the tests rebuilds nothing.
werror=()
[ -n "${KALVETRA_WERROR:-}" ] && werror=(-DKALVETRA_WERROR="$KALVETRA_WERROR")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build "$root/build" --parallel

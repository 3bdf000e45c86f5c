#!/usr/bin/env bash
# Builds everything and runs every test; with --quick only those labelled "quick" (every test
# but the ones that wait on real time-outs, real programs or a broker), on KALVETRA_JOBS
# parallel jobs (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
selection=(--parallel 2)
if [ "${1:-}" = "--quick" ]; then
    selection=(--label-regex '^quick$' --parallel "${KALVETRA_JOBS:-$(nproc)}")
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--quick]" >&2
    exit 2
fi
KALVETRA_WERROR=ON "$root/scripts/build.sh"
cd "$root/build"
# Tests must not touch the user's own settings.
export XDG_CONFIG_HOME="$root/build/test-config"
export XDG_DATA_HOME="$root/build/test-data"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 300 "${selection[@]}"

#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KALVETRA_WERROR=ON "$root/scripts/build.sh"
cd "$root/build"
# Tests must not touch the user's own settings.
export XDG_CONFIG_HOME="$root/build/test-config"
export XDG_DATA_HOME="$root/build/test-data"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel 2 --timeout 300

#!/usr/bin/env bash
# Builds Kalvetra and starts it against the simulated regulator. Arguments go to the program;
# scripts/run.sh --monitor instead watches the live values with the command-line tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
bin="$root/build"
if [ "${1:-}" = "--monitor" ]; then
    shift
    exec "$bin/cli/kalvetra-cli" --simulator monitor --interval 1 "$@"
fi
exec "$bin/app/kalvetra" --simulator "$@"

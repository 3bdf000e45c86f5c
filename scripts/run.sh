#!/usr/bin/env bash
# Builds Kalvetra and runs it against the simulated regulator: the simulator on a
# pseudo-terminal, and the command-line tool's monitor reading the live values from it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
bin="$root/build"
out=$(mktemp)
"$bin/sim/kalvetra-sim" >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$out"' EXIT
device=""
for _ in $(seq 50); do
    device=$(head -n 1 "$out")
    [ -n "$device" ] && break
    sleep 0.1
done
[ -n "$device" ] || { echo "the simulated regulator did not start" >&2; exit 1; }
echo "Simulated regulator on $device; live values every second (Ctrl+C ends):"
"$bin/cli/kalvetra-cli" --port "$device" ident
"$bin/cli/kalvetra-cli" --port "$device" monitor --interval 1 "$@"

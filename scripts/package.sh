#!/usr/bin/env bash
# Builds the Debian package (program, command-line tool, simulator) into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB

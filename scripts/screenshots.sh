#!/usr/bin/env bash
# Pictures for newcomers: builds Kalvetra, shows each of its windows against the simulated
# regulator on a virtual screen with a window manager, and writes PNGs into docs/screenshots/:
# NAME-100.png on a 1024×768 screen at 100 %, NAME-200.png on a 1920×1080 screen at 200 %.
# scripts/screenshots.sh [--lang en] [DIR]  the windows in English (NAME-en-100.png …), into DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lang=cs
if [ "${1:-}" = --lang ]; then
    lang=$2
    shift 2
fi
out=${1:-$root/docs/screenshots}
# The menus' mnemonics (file, configuration, help) and the pictures' names in each language.
case $lang in
    cs) file=s configuration=k help=n tag="" ;;
    en) file=f configuration=c help=h tag="en-" ;;
    *) echo "screenshots.sh: --lang takes cs or en" >&2; exit 2 ;;
esac
need=()
for tool in Xvfb:xvfb openbox:openbox import:imagemagick xdotool:xdotool; do
    command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
"$root/scripts/build.sh"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
# SCREENSHOT_DISPLAY names the first display number to try (70 unless set).
display=${SCREENSHOT_DISPLAY:-70}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display

key() { xdotool key --delay 120 "$@"; sleep 0.6; }
# The whole screen as a person sees it, the window under way on top, as NAME-SUFFIX.png.
shoot() {
    sleep "${2:-1.5}"
    import -window root "$out/$1-$suffix.png"
}
# Opens the item at position n (from 1) of the menu with the mnemonic letter.
menu() { key "alt+$1"; for ((i = 1; i < $2; i++)); do key Down; done; key Return; }

session() {
    local screen=$1 scale=$2
    suffix=$tag$3
    Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    rm -rf "$work/config" "$work/data" "$work/mereni.txt"
    XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_SCALE_FACTOR=$scale \
        "$root/build/app/kalvetra" --simulator --lang "$lang" >"$work/kalvetra.log" 2>&1 &
    local app=$!
    pids+=($app)
    sleep 4
    # Automatic reading ("aut. čtení", "auto read", next in the focus chain) starts a log, whose file is asked.
    key Tab
    key space
    sleep 2
    xdotool type --delay 20 "$work/mereni.txt"
    key Return
    sleep 8
    shoot main 0
    # The port window opens in its site note; closed, the connection is the first recent one.
    menu $configuration 1 && xdotool type --delay 20 "Kotelna Na Příkopě" && shoot port && key Escape
    key "alt+$file"; for ((i = 1; i < 7; i++)); do key Down; done; key Right; shoot recent 1; key Escape; key Escape
    menu $configuration 2 && shoot configuration 6 && key Escape
    menu $configuration 3 && shoot recording && key Escape
    menu $configuration 4 && shoot traffic 3 && key Escape
    menu $configuration 5 && shoot stations 4 && key Escape
    menu $file 4 && shoot trend 2 && key Escape
    menu $help 1 && shoot about && key Escape
    menu $help 2 && shoot ident 3 && key Escape
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    pids=()
}

session 1024x768 1 100
session 1920x1080 2 200
echo "Pictures in $out:"
ls "$out"

#!/usr/bin/env bash
# Builds the Debian package, checks its desktop entry, metainfo and dependencies, unpacks it
# into a scratch root and talks to the simulated regulator with the tool from there.
set -euo pipefail
cpack=$1
config=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6serialport6 libqt6widgets6 libqt6charts6 libmosquitto1 libc6; do
    grep -q "$lib" <<<"$depends" || { echo "missing dependency $lib"; exit 1; }
done

dpkg -x "$deb" "$scratch/root"
for f in usr/bin/kalvetra usr/bin/kalvetra-cli usr/bin/kalvetra-sim \
         usr/share/applications/kalvetra.desktop \
         usr/share/icons/hicolor/scalable/apps/kalvetra.svg \
         usr/share/metainfo/cz.velkast.Kalvetra.metainfo.xml \
         usr/lib/systemd/system/kalvetra-mqtt@.service; do
    [ -e "$scratch/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
# The unit runs the tool from where the package puts it, under its own user, never as root.
unit="$scratch/root/usr/lib/systemd/system/kalvetra-mqtt@.service"
grep -q '^ExecStart=/usr/bin/kalvetra-cli .* mqtt ' "$unit" || { echo "the unit does not run kalvetra-cli mqtt"; exit 1; }
grep -q '^DynamicUser=yes' "$unit" || { echo "the unit runs as root"; exit 1; }
desktop-file-validate "$scratch/root/usr/share/applications/kalvetra.desktop"
appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/cz.velkast.Kalvetra.metainfo.xml"

export XDG_CONFIG_HOME="$scratch/config"
out=$("$scratch/root/usr/bin/kalvetra-cli" --simulator ident)
echo "$out"
grep -q "ZORVAN" <<<"$out" || { echo "ident did not name the regulator"; exit 1; }

#!/usr/bin/env bash
# Builds the Debian package and checks it as a Debian maintainer would: lintian without an error
# or a warning, the desktop entry and metainfo valid, the bridge's unit hardened, one version
# everywhere, the manual pages and the completion there. Then installs it with dpkg into a
# scratch root, runs each program's --help and --version from there, talks to the simulated
# regulator with the tool, and removes it again.
#   install_test.sh CPACK CPACK_CONFIG PROJECT_VERSION
set -euo pipefail
cpack=$1
config=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)

# Lintian as Debian's archive runs it, and with the pedantic and informational tags: no error,
# no warning, and none of the tags the package once had.
lintian --pedantic --display-info --display-experimental "$deb" >"$scratch/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$scratch/lintian.log" || true
grep -q '^[EW]: ' "$scratch/lintian.log" && fail "lintian found errors or warnings"
for tag in no-copyright-file no-changelog malformed-contact extended-description-is-empty no-manual-page \
           hardening-no-bindnow hardening-no-fortify-functions binary-has-unneeded-section \
           desktop-entry-lacks-keywords-entry systemd-service-file-missing-documentation-key \
           unstripped-binary-or-object; do
    grep -q ": $tag" "$scratch/lintian.log" && fail "lintian: $tag"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6serialport6 libqt6widgets6 libqt6charts6 libmosquitto1 libc6; do
    grep -q "$lib" <<<"$depends" || fail "missing dependency $lib"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
grep -q '<.*@.*>' <<<"$(dpkg-deb -f "$deb" Maintainer)" || fail "the maintainer has no address"

# Installed with dpkg into a scratch root of its own, its maintainer scripts run.
root="$scratch/root"
admin="$scratch/dpkg"
mkdir -p "$root" "$admin/updates" "$admin/info" "$admin/triggers"
touch "$admin/status" "$admin/available"
dpkg_scratch=(dpkg --force-not-root --force-script-chrootless --force-depends --root="$root"
              --admindir="$admin" --log=/dev/null)
"${dpkg_scratch[@]}" --install "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --install"; }

for f in usr/bin/kalvetra usr/bin/kalvetra-cli usr/bin/kalvetra-sim \
         usr/share/applications/kalvetra.desktop \
         usr/share/icons/hicolor/scalable/apps/kalvetra.svg \
         usr/share/metainfo/cz.velkast.Kalvetra.metainfo.xml \
         usr/lib/systemd/system/kalvetra-mqtt@.service \
         usr/share/man/man1/kalvetra.1.gz usr/share/man/man1/kalvetra-cli.1.gz \
         usr/share/man/man1/kalvetra-sim.1.gz \
         usr/share/doc/kalvetra/copyright usr/share/doc/kalvetra/changelog.gz \
         usr/share/bash-completion/completions/kalvetra-cli usr/share/zsh/vendor-completions/_kalvetra-cli; do
    [ -e "$root/$f" ] || fail "missing from the package: $f"
done
# The tool's page holds every command's own help.
for command in $("$root/usr/bin/kalvetra-cli" --help | sed -n '/^Commands/,/^$/p' | awk 'NR > 1 && NF { print $1 }'); do
    zcat "$root/usr/share/man/man1/kalvetra-cli.1.gz" | grep -q "^\.SS $command\$" ||
        fail "kalvetra-cli(1) has no part for $command"
done
zcat "$root/usr/share/doc/kalvetra/changelog.gz" | head -n 1 | grep -q "^kalvetra ($version) " ||
    fail "the changelog's newest entry is not $version"
grep -q '^License: LicenseRef-proprietary' "$root/usr/share/doc/kalvetra/copyright" || fail "copyright names no licence"

# The unit runs the tool from where the package puts it, under its own user, never as root,
# and systemd rates its exposure 3.0 or lower.
unit="$root/usr/lib/systemd/system/kalvetra-mqtt@.service"
grep -q '^ExecStart=/usr/bin/kalvetra-cli .* mqtt ' "$unit" || fail "the unit does not run kalvetra-cli mqtt"
grep -q '^DynamicUser=yes' "$unit" || fail "the unit runs as root"
grep -q '^Documentation=man:kalvetra-cli(1)' "$unit" || fail "the unit names no documentation"
systemd-analyze security --offline=true "$unit" >"$scratch/security.log" 2>&1 || {
    cat "$scratch/security.log"; fail "systemd-analyze security"; }
exposure=$(sed -n 's/^→ Overall exposure level for .*: \([0-9.]*\) .*/\1/p' "$scratch/security.log")
echo "systemd-analyze security: $(grep 'Overall exposure' "$scratch/security.log")"
[ -n "$exposure" ] || { cat "$scratch/security.log"; fail "no exposure level"; }
awk -v e="$exposure" 'BEGIN { exit !(e <= 3.0) }' || { cat "$scratch/security.log"; fail "exposure $exposure above 3.0"; }

desktop-file-validate "$root/usr/share/applications/kalvetra.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/cz.velkast.Kalvetra.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/cz.velkast.Kalvetra.metainfo.xml" ||
    fail "the metainfo's release is not $version"

# Each program from the scratch root, with no display: its help, and the one version.
export XDG_CONFIG_HOME="$scratch/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
for program in kalvetra kalvetra-cli kalvetra-sim; do
    "$root/usr/bin/$program" --help >"$scratch/help" || fail "$program --help"
    grep -q -- '--version' "$scratch/help" || fail "$program --help names no --version"
    [ "$("$root/usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version"
done

out=$("$root/usr/bin/kalvetra-cli" --simulator ident)
echo "$out"
grep -q "ZORVAN" <<<"$out" || fail "ident did not name the regulator"

"${dpkg_scratch[@]}" --purge kalvetra >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
left=$(find "$root" -mindepth 1 ! -type d)
[ -z "$left" ] || fail "left after removal: $left"
echo "package test passed"

#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, if any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev pkg-config
          qt6-base-dev qt6-serialport-dev qt6-charts-dev qt6-svg-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
          qt6-translations-l10n qt6-tools-dev qt6-l10n-tools dpkg-dev file desktop-file-utils appstream
          libmosquitto-dev libssl-dev mosquitto mosquitto-clients openssl
          help2man lintian systemd zsh)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libtbb-dev
  qt6-base-dev qt6-svg-dev
  libqt6printsupport6 libcups2
  qt6-translations-l10n
  libgsf-1-dev libtiff-dev
  # DXF reading and writing of the DWG/DXF converter (GPL-2.0-or-later).
  libdxflib-dev
  libboost-dev
  fonts-ipafont fonts-ipafont-gothic
  locales
  # The tests that need a real display (clipboard between processes, pointer grabs) run under
  # a virtual one.
  xvfb xauth xdotool
)
# The libFuzzer build of the fuzz targets (cmake -DKV2_FUZZ=ON) needs clang.
if [ "${KV2_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

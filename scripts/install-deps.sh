#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building, running and testing Jx.
# Only missing packages are asked for, so a prepared machine pays nothing.
set -euo pipefail

PAKIETY=(
  build-essential cmake ninja-build ccache lld pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev nlohmann-json3-dev libarchive-dev libcurl4-openssl-dev unzip 7zip
  python3-dbfread python3-pyftpdlib python3-openssl libdbd-xbase-perl libsqlite3-dev
  libpq-dev postgresql
  xvfb xauth openbox wmctrl fonts-dejavu-core fonts-dejavu-extra x11-apps netpbm xdotool
  poppler-utils
  qpdf libqpdf-dev
)

brakujace=()
for p in "${PAKIETY[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    brakujace+=("$p")
  fi
done

if [ ${#brakujace[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalowanie brakujących pakietów: ${brakujace[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${brakujace[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds Jx with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# ctest starts and stops the PostgreSQL test server as a fixture; whatever way the run ends
# (an interrupted ctest skips the fixture's stop), the server is stopped and its folder removed.
KORZEN="$(pwd)"
trap 'bash "$KORZEN/scripts/sql-testowy.sh" stop "$KORZEN/build/sql-testowy.env"' EXIT INT TERM
cd build
ctest --output-on-failure -j "$(nproc)"

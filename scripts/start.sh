#!/usr/bin/env bash
# Installs what is missing, builds Jx and starts it on the local data root
# (build/program/Dane). Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only the program and what it needs at run time (the table templates' tool comes with it),
# not the tests and benchmarks.
cmake --build build -j "$(nproc)" --target Jx
# The program folder is the folder Jx starts in: its data root Dane/ and its core folder
# Rdzen/JX/ are found there.
cd build/program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Brak ekranu graficznego: Jx to program okienkowy." >&2
  echo "Uruchom go w sesji graficznej albo na ekranie wirtualnym:" >&2
  echo "  cd build/program && xvfb-run -a ./Jx $*" >&2
  exit 2
fi
exec ./Jx "$@"

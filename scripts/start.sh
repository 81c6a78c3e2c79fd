#!/usr/bin/env bash
# Installs what is missing, builds Jx and starts it on the local data root
# (build/program/Dane). Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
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

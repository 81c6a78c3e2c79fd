#!/usr/bin/env bash
# Smoke run of the real program on a virtual screen with a window manager: a program folder
# with a company already in its data root (prepared by the start function), the program
# started, its main window closed as the window manager closes it, and the program must end
# with exit code 0 soon after, leaving no lock behind. The waits are generous: a whole test
# run on a busy machine slows the start.
# Arguments: the program file, the preparing tool, the built program folder.
set -euo pipefail
PROGRAM="$1"
PRZYGOTUJ="$2"
WZOR="$3"

for narzedzie in xvfb-run openbox wmctrl; do
  if ! command -v "$narzedzie" >/dev/null; then
    echo "Brak narzędzia $narzedzie (scripts/install-deps.sh)" >&2
    exit 1
  fi
done

KATALOG="$(mktemp -d)"
trap 'rm -rf "$KATALOG"' EXIT
cp -r "$WZOR/Rdzen" "$KATALOG/"
cp "$WZOR/Poprawki.text" "$KATALOG/"
cp "$PROGRAM" "$KATALOG/Jx"
mkdir -p "$KATALOG/Dane"
export HOME="$KATALOG/dom"
mkdir -p "$HOME"

# The data root as a user's first start leaves it.
(cd "$KATALOG" && QT_QPA_PLATFORM=offscreen "$PRZYGOTUJ" > "$KATALOG/przygotowanie.log" 2>&1) || {
  cat "$KATALOG/przygotowanie.log" >&2
  echo "Nie przygotowano danych" >&2
  exit 1
}

cat > "$KATALOG/ekran.sh" <<'SKRYPT'
#!/usr/bin/env bash
set -u
cd "$1"
# The real program on the screen: no offscreen platform.
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
WM=$!
# The program starts once the window manager answers, however long a busy machine takes.
for _ in $(seq 1 150); do
  wmctrl -m >/dev/null 2>&1 && break
  kill -0 "$WM" 2>/dev/null || break
  sleep 0.2
done
./Jx > program.log 2>&1 &
PID=$!
okno=""
for _ in $(seq 1 450); do
  okno="$(wmctrl -l 2>/dev/null | grep "dla firmy Firma Testowa Jan Kowalski" | awk '{print $1}' | head -n1)"
  [ -n "$okno" ] && break
  if ! kill -0 "$PID" 2>/dev/null; then break; fi
  sleep 0.2
done
if [ -z "$okno" ]; then
  echo "Okno główne programu się nie pojawiło" >&2
  wmctrl -l >&2 || true
  cat program.log >&2
  kill "$PID" 2>/dev/null
  kill "$WM" 2>/dev/null
  exit 1
fi
sleep 1
# The window manager's close (WM_DELETE_WINDOW), as the title bar's close box sends it.
wmctrl -i -c "$okno"
kod=""
for _ in $(seq 1 150); do
  if ! kill -0 "$PID" 2>/dev/null; then
    wait "$PID"
    kod=$?
    break
  fi
  sleep 0.2
done
kill "$WM" 2>/dev/null
if [ -z "$kod" ]; then
  echo "Program nie zakończył się po zamknięciu okna" >&2
  wmctrl -l >&2 || true
  kill -9 "$PID" 2>/dev/null
  exit 1
fi
if [ "$kod" != 0 ]; then
  echo "Program zakończył się kodem $kod" >&2
  cat program.log >&2
  exit 1
fi
exit 0
SKRYPT
xvfb-run -a -s "-screen 0 1366x768x24" bash "$KATALOG/ekran.sh" "$KATALOG"

# No lock left behind: the control table can be locked again.
python3 - "$KATALOG/Dane/Kontrola.dbf" <<'PY'
import fcntl, os, sys
sciezka = sys.argv[1]
if not os.path.exists(sciezka):
    sys.exit(0)
with open(sciezka, "r+b") as f:
    try:
        fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1000000000, 1000000000)
    except OSError:
        print("Blokada pliku kontrolnego została po zakończeniu programu", file=sys.stderr)
        sys.exit(1)
PY
echo "Program zakończony poprawnie"

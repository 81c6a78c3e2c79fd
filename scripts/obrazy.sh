#!/usr/bin/env bash
# Makes the README's pictures again from the real program: builds it, prepares a program folder
# whose data root holds a company (its first start run with a scripted user), starts Jx on a
# virtual screen with a window manager and takes
#   docs/okno-glowne.png   the main window after the first start
#   docs/edytor-firmy.png  the company editor ("./Jx -e")
#   docs/wydruk.png        the first page of a printed partner's sheet (the partners list's
#                          "Drukuj" → "Drukuj dane wspólnika"), through pdftoppm
# Extra arguments: none. Run from anywhere; the pictures go to the repository's docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
KORZEN="$(pwd)"
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j 3 --target Jx jx_przygotuj_dane

KATALOG="$(mktemp -d)"
trap 'rm -rf "$KATALOG"' EXIT
cp -r build/program/Rdzen "$KATALOG/"
cp build/program/Poprawki.text "$KATALOG/"
cp build/program/Jx "$KATALOG/Jx"
mkdir -p "$KATALOG/Dane" "$KATALOG/dom"
export HOME="$KATALOG/dom"
(cd "$KATALOG" && QT_QPA_PLATFORM=offscreen "$KORZEN/build/shell/jx_przygotuj_dane" >"$KATALOG/przygotowanie.log" 2>&1) || {
  cat "$KATALOG/przygotowanie.log" >&2
  echo "Nie przygotowano danych firmy" >&2
  exit 1
}
# The news window after the first start dismissed with its "Nie pokazuj więcej tego okna", so
# that the main window shows whole.
python3 - "$KATALOG/Rdzen/JX/Ustawienia/Opcje.ini" <<'PY'
import os, sys
sciezka = sys.argv[1]
linie = open(sciezka, encoding="utf-8").read().splitlines() if os.path.exists(sciezka) else []
linie = [l for l in linie if not l.startswith("Nowosci=")]
if "[Opcje]" not in linie:
    linie.insert(0, "[Opcje]")
linie.insert(linie.index("[Opcje]") + 1, "Nowosci=ksef-2.0")
open(sciezka, "w", encoding="utf-8").write("\n".join(linie) + "\n")
PY
# The desktop's program for PDF files: here it keeps the printed file.
mkdir -p "$KATALOG/bin"
cat >"$KATALOG/bin/xdg-open" <<'XDG'
#!/usr/bin/env bash
plik="${1#file://}"
cp "$plik" "$WYDRUK"
XDG
chmod +x "$KATALOG/bin/xdg-open"

cat >"$KATALOG/ekran.sh" <<'EKRAN'
#!/usr/bin/env bash
set -u
cd "$1"
DOCS="$2"
unset QT_QPA_PLATFORM
export PATH="$1/bin:$PATH" WYDRUK="$1/wydruk.pdf"
openbox >/dev/null 2>&1 &
WM=$!
sleep 1

obraz() { # window id, picture
  xwd -silent -id "$1" -frame | xwdtopnm 2>/dev/null | pnmtopng >"$2"
}
czekaj_na_okno() { # title text, pid
  local okno=""
  for _ in $(seq 1 600); do
    okno="$(wmctrl -l 2>/dev/null | grep -F "$1" | awk '{print $1}' | head -n1)"
    [ -n "$okno" ] && { echo "$okno"; return 0; }
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
koniec() { # pid
  for _ in $(seq 1 150); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done
  kill "$1" 2>/dev/null; return 1
}

# The main window of the company, its start-up notices closed.
./Jx >program.log 2>&1 &
PID=$!
okno="$(czekaj_na_okno "dla firmy" $PID)" || { echo "Okno główne się nie pojawiło" >&2; cat program.log >&2; kill $WM; exit 1; }
sleep 3
for inne in $(wmctrl -l | awk '{print $1}'); do
  [ "$inne" = "$okno" ] || wmctrl -i -c "$inne"
done
wmctrl -i -r "$okno" -e 0,0,0,1100,700
wmctrl -i -a "$okno"
sleep 2
obraz "$okno" "$DOCS/okno-glowne.png"
wmctrl -i -c "$okno"
koniec $PID || echo "Program nie zakończył się po zamknięciu okna" >&2

# The printed sheet: the toolbar as a user sets it up, its first button "Wspólnicy" opens the
# partners list, "Drukuj" (F5) its first print, "Drukuj zestawienie".
printf '[Pasek Narzędzi]\nPrzycisk 1=Wspólnicy\n' >"Rdzen/JX/Ustawienia/Pasek Narzedzi.ini"
./Jx >program-druk.log 2>&1 &
PID=$!
okno="$(czekaj_na_okno "dla firmy" $PID)" || { echo "Okno główne się nie pojawiło" >&2; cat program-druk.log >&2; kill $WM; exit 1; }
sleep 3
for inne in $(wmctrl -l | awk '{print $1}'); do
  [ "$inne" = "$okno" ] || wmctrl -i -c "$inne"
done
wmctrl -i -r "$okno" -e 0,0,0,1100,700
wmctrl -i -a "$okno"
sleep 1
# The start-up notice in the middle of the work area goes: the backup reminder's "Odłóż", or
# the news window's "Zamknij" (the other place hits neither window's button).
xdotool mousemove --window "$okno" 845 522 click 1
sleep 1
xdotool mousemove --window "$okno" 935 522 click 1
sleep 1
xdotool mousemove --window "$okno" 18 35 click 1
sleep 2
xdotool key F5
sleep 1
xdotool key Down Return
for _ in $(seq 1 60); do [ -f "$WYDRUK" ] && break; sleep 0.5; done
xwd -silent -id "$okno" -frame | xwdtopnm 2>/dev/null | pnmtopng >"$1/po-druku.png"
wmctrl -i -c "$okno"
koniec $PID || echo "Program nie zakończył się po zamknięciu okna" >&2
if [ -f "$WYDRUK" ]; then
  pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$WYDRUK" "$DOCS/wydruk"
else
  echo "Nie powstał wydruk: docs/wydruk.png pozostaje bez zmian" >&2
  cp "$1/po-druku.png" "$DOCS/../build/po-druku.png" 2>/dev/null
fi
rm -f "Rdzen/JX/Ustawienia/Pasek Narzedzi.ini"

# The company editor alone ("-e").
./Jx -e >program-e.log 2>&1 &
PID=$!
okno="$(czekaj_na_okno "Edycja danych firmy" $PID)" || okno="$(wmctrl -l | awk 'NR==1{print $1}')"
sleep 2
if [ -n "$okno" ]; then
  obraz "$okno" "$DOCS/edytor-firmy.png"
  wmctrl -i -c "$okno"
fi
koniec $PID || echo "Edytor firmy nie zakończył programu" >&2
kill $WM 2>/dev/null
exit 0
EKRAN
xvfb-run -a -s "-screen 0 1280x800x24" bash "$KATALOG/ekran.sh" "$KATALOG" "$KORZEN/docs"
ls -l docs/*.png

#!/bin/bash
# A tool that writes tables, run under a file-size limit (ulimit -f) smaller than the table it
# makes: the write is refused with a message and the tool ends with its error code, never by
# the signal (SIGXFSZ) that would end it half-way through a file.
#   NarzedzieZLimitemRozmiaru.sh <jx_szablony>
set -u
narzedzie=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# 1 KiB: a table's header of many fields is longer.
( ulimit -f 1; exec "$narzedzie" "$folder/Szablon" DZIENNIK ) >"$folder/wyjscie" 2>&1
kod=$?
cat "$folder/wyjscie"
if [ "$kod" -gt 128 ]; then
    echo "BŁĄD: narzędzie zakończone sygnałem $((kod - 128))"
    exit 1
fi
if [ "$kod" -ne 1 ]; then
    echo "BŁĄD: kod wyjścia $kod, oczekiwano 1"
    exit 1
fi
if ! grep -q "nie można utworzyć szablonu DZIENNIK" "$folder/wyjscie"; then
    echo "BŁĄD: brak komunikatu o odmowie zapisu"
    exit 1
fi
# Without the limit the same tool makes the table.
"$narzedzie" "$folder/Szablon2" DZIENNIK || { echo "BŁĄD: bez limitu tabela nie powstała"; exit 1; }
[ -s "$folder/Szablon2/DZIENNIK.DBF" ] || { echo "BŁĄD: brak tabeli"; exit 1; }
echo "OK"

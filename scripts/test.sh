#!/usr/bin/env bash
# Installs what is missing, builds Jx with its tests and runs every test.
#   bash scripts/test.sh               the whole suite in build/
#   bash scripts/test.sh --sanitizery  then also the test programs of outside/ and podstawy/
#                                      built with AddressSanitizer and UndefinedBehaviorSanitizer
#                                      in build-asan/ (CI runs this); a sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizery=0
for a in "$@"; do
  case "$a" in
    --sanitizery) sanitizery=1 ;;
    *) echo "użycie: $0 [--sanitizery]" >&2; exit 2 ;;
  esac
done
# With the sanitizer run the layers' test programs are built and run only there (see below).
if [ "$sanitizery" -eq 1 ]; then
  bash scripts/build.sh -DJX_TESTY_WARSTW_Z_SANITIZERAMI=ON
else
  bash scripts/build.sh -DJX_TESTY_WARSTW_Z_SANITIZERAMI=OFF
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# ctest starts and stops the PostgreSQL test server as a fixture; whatever way the run ends
# (an interrupted ctest skips the fixture's stop), the server is stopped and its folder removed.
KORZEN="$(pwd)"
trap 'bash "$KORZEN/scripts/sql-testowy.sh" stop "$KORZEN/build/sql-testowy.env";
      bash "$KORZEN/scripts/sql-testowy.sh" stop "$KORZEN/build-asan/sql-testowy.env"' EXIT INT TERM
# A test program that has not ended long after the slowest one ends (a hang) is stopped and
# shown with its output, which names the test it was in, and run once more: a hang never eats
# the rest of the run's time unnoticed. (Under the sanitizers a process forked while another
# of its threads is inside the allocator can wait for ever: this runtime does not take the
# allocator's lock around fork, and many tests fork another workstation.) Each phase says how
# long it took.
etap() { echo "== $1: $(( SECONDS / 60 )) min $(( SECONDS % 60 )) s od początku"; }
# The programs that use the tests' PostgreSQL server run one at a time (RESOURCE_LOCK serwer_sql)
# and together take longer than any other program: in a build that has no times of CTest's own
# yet (a fresh clone), they are given the highest cost, so CTest starts them first and their
# chain runs beside the other programs instead of after them. Later runs order by the times kept.
najpierwSerwer() {
  local koszty="$1/Testing/Temporary/CTestCostData.txt"
  [ -f "$koszty" ] && return 0
  mkdir -p "$(dirname "$koszty")"
  (cd "$1" && ctest --show-only=json-v1) | python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    wlasnosci = {p["name"]: p["value"] for p in t.get("properties", [])}
    if "serwer_sql" in wlasnosci.get("FIXTURES_SETUP", []):
        print(t["name"], 1, 20000)  # the server first: they wait for it
    elif "serwer_sql" in wlasnosci.get("RESOURCE_LOCK", []):
        print(t["name"], 1, 10000)
print("---")
' > "$koszty"
}
etap "zbudowano"
najpierwSerwer build
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 1800 --repeat after-timeout:2)
etap "testy w build/ zakończone"

[ "$sanitizery" -eq 1 ] || exit 0

# The sanitizer run: only the test programs whose folder is under outside/ or podstawy/ (the
# runtime, the database layer and the library, where files, texts and numbers from outside
# are parsed) are built and run; the window modules and the whole-program tests above them
# would double CI's time for little more. ctest adds the SQL server's fixture by itself.
# These programs were left out of the normal build above, so each test of theirs runs once,
# here. -O1 -g1: what the sanitizers advise (readable stacks, line numbers); the test programs'
# own code is built at -O0 (cmake/Jx.cmake).
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJX_SANITIZE=ON -DJX_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
fi
mapfile -t programy < <(cd build-asan && ctest --show-only=json-v1 | python3 -c '
import json, os, sys
kor = os.path.realpath(".")
for t in json.load(sys.stdin)["tests"]:
    folder = next((p["value"] for p in t.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), "")
    rel = os.path.relpath(os.path.realpath(folder), kor) if folder else ""
    if rel.split(os.sep)[0] in ("outside", "podstawy") and t["name"].endswith("_testy"):
        print(t["name"])
')
[ "${#programy[@]}" -gt 0 ] || { echo "Brak programów testowych do uruchomienia z sanitizerami." >&2; exit 1; }
cmake --build build-asan -j "$(nproc)" --target "${programy[@]}"
etap "zbudowano z sanitizerami"
# A report stops the program with a non-zero code, which fails its test; leaks count too.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$KORZEN/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
najpierwSerwer build-asan
# With them the check that every unwind entry of these programs can be found.
wzorzec="^($(IFS='|'; echo "${programy[*]}")|wpisy_odwijania)\$"
(cd build-asan && ctest --output-on-failure -j "$(nproc)" --timeout 900 --repeat after-timeout:2 -R "$wzorzec")
etap "testy z sanitizerami zakończone"

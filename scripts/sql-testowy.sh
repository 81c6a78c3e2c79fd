#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests of the SQL-server mode.
#   sql-testowy.sh start STATE   initdb in a temporary folder, start on a free local port,
#                                create the database "jx_test"; STATE (an env file) tells the
#                                tests where it is: JX_PG_HOST, JX_PG_PORT, JX_PG_USER, JX_PG_DB.
#   sql-testowy.sh stop STATE    stop the cluster named in STATE and remove its folder.
# The cluster runs as a non-root user: as root, as the "postgres" user of the Debian package.
# Without PostgreSQL binaries "start" fails with the reason on stderr and leaves no STATE.
set -euo pipefail

polecenie="${1:-}"
stan="${2:-}"
[ -n "$polecenie" ] && [ -n "$stan" ] || { echo "użycie: $0 start|stop PLIK_STANU" >&2; exit 2; }

jako() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

bin_pg() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && { echo "$d"; return 0; }
  done
  command -v initdb >/dev/null 2>&1 && dirname "$(command -v initdb)" && return 0
  return 1
}

stop() {
  [ -f "$stan" ] || return 0
  # shellcheck disable=SC1090
  . "$stan"
  if [ -n "${JX_PG_KATALOG:-}" ] && [ -d "$JX_PG_KATALOG" ]; then
    jako "$JX_PG_BIN/pg_ctl" -D "$JX_PG_KATALOG/dane" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$JX_PG_KATALOG"
  fi
  rm -f "$stan"
}

start() {
  stop
  local bin katalog port uzytkownik
  bin="$(bin_pg)" || { echo "Brak programów PostgreSQL (initdb, pg_ctl): zainstaluj pakiet postgresql." >&2; exit 1; }
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "Brak użytkownika postgres, pod którym można uruchomić serwer." >&2; exit 1
  fi
  katalog="$(mktemp -d "${TMPDIR:-/tmp}/jx-pg.XXXXXX")"
  trap 'rm -rf "$katalog"' ERR
  [ "$(id -u)" -eq 0 ] && chown postgres "$katalog"
  uzytkownik="$(jako id -un)"
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  jako "$bin/initdb" -D "$katalog/dane" -A trust -U "$uzytkownik" -E UTF8 --locale=C.UTF-8 >"$katalog/initdb.log" 2>&1 \
    || { cat "$katalog/initdb.log" >&2; exit 1; }
  jako "$bin/pg_ctl" -D "$katalog/dane" -l "$katalog/serwer.log" -w -t 30 \
    -o "-p $port -k $katalog -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c synchronous_commit=off" \
    start >/dev/null || { cat "$katalog/serwer.log" >&2; exit 1; }
  cat >"$stan" <<STAN
JX_PG_HOST=127.0.0.1
JX_PG_PORT=$port
JX_PG_USER=$uzytkownik
JX_PG_DB=jx_test
JX_PG_KATALOG=$katalog
JX_PG_BIN=$bin
STAN
  jako "$bin/createdb" -h 127.0.0.1 -p "$port" -U "$uzytkownik" jx_test || { stop; exit 1; }
  echo "Serwer PostgreSQL testów: 127.0.0.1:$port ($katalog)"
}

case "$polecenie" in
  start) start ;;
  # For ctest: a machine without a server leaves the reason beside STATE and passes, so that
  # the tests needing the server skip naming it; under CI (CI=true) it fails.
  ctest-start)
    rm -f "$stan.brak"
    if ! powod="$( (start) 2>&1 >/dev/null)"; then
      echo "$powod" | tail -n 3 | tr '\n' ' ' >"$stan.brak"
      echo "Nie uruchomiono serwera PostgreSQL testów: $powod" >&2
      [ "${CI:-}" = "true" ] && exit 1
    fi
    exit 0 ;;
  stop) stop ;;
  *) echo "użycie: $0 start|stop PLIK_STANU" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Starts or stops a private PostgreSQL server for the database tests.
#   pg-test-server.sh start <state-dir>   initdb in a temp folder, socket only
#                                          (no TCP), trust auth for user "kiv",
#                                          database "kivtest"; writes the ODBC
#                                          connect string to <state-dir>/connect
#   pg-test-server.sh stop <state-dir>    stops it and removes its files
# PostgreSQL refuses to run as root: as root the server runs as the
# "postgres" system user. KIV_NO_POSTGRES=1 makes both commands do nothing.
set -euo pipefail

cmd="${1:-}"
state="${2:-}"
[ -n "$cmd" ] && [ -n "$state" ] || { echo "usage: $0 start|stop <state-dir>" >&2; exit 2; }

if [ "${KIV_NO_POSTGRES:-0}" = "1" ]; then
  echo "KIV_NO_POSTGRES=1: no PostgreSQL test server"
  exit 0
fi

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  [ -x "$d/initdb" ] && { bindir="$d"; break; }
done
[ -n "$bindir" ] || bindir="$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")"

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_server() {
  local dir
  [ -f "$state/pgdir" ] || return 0
  dir="$(cat "$state/pgdir")"
  if [ -d "$dir/data" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in /tmp/kivpg.*) rm -rf "$dir" ;; esac
  rm -f "$state/pgdir" "$state/connect"
}

case "$cmd" in
start)
  [ -x "$bindir/initdb" ] || { echo "PostgreSQL server programs not found (package postgresql)" >&2; exit 1; }
  mkdir -p "$state"
  stop_server
  # A short path: the socket name must fit in 107 bytes.
  dir="$(mktemp -d /tmp/kivpg.XXXXXX)"
  echo "$dir" > "$state/pgdir"
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  port=5432
  as_server "$bindir/initdb" -D "$dir/data" -U kiv -A trust -E UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses= -p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  as_server "$bindir/createdb" -h "$dir" -p "$port" -U kiv kivtest
  driver=""
  for p in /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so /usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so; do
    [ -f "$p" ] && { driver="$p"; break; }
  done
  [ -n "$driver" ] || { echo "psqlODBC (package odbc-postgresql) not found" >&2; exit 1; }
  echo "Driver=$driver;Servername=$dir;Port=$port;Database=kivtest;UID=kiv;ByteaAsLongVarBinary=1;BoolsAsChar=0;" > "$state/connect"
  echo "PostgreSQL test server on $dir (port $port)"
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop <state-dir>" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# Starts or stops a private FTP server (pyftpdlib) on 127.0.0.1 for the FTP
# fetch tests; scripts/ftp-test-server.py says what it serves.
#   ftp-test-server.sh start <state-dir>   writes "<port> <user> <password>"
#                                         to <state-dir>/server
#   ftp-test-server.sh stop <state-dir>    stops it and removes the files
# KIV_NO_FTPSERVER=1 makes both commands do nothing (the tests then skip).
set -euo pipefail

cmd="${1:-}"
state="${2:-}"
[ -n "$cmd" ] && [ -n "$state" ] || { echo "usage: $0 start|stop <state-dir>" >&2; exit 2; }
if [ "${KIV_NO_FTPSERVER:-0}" = "1" ]; then
  echo "KIV_NO_FTPSERVER=1: no FTP test server"
  exit 0
fi

stop_server() {
  # Only the server this script started, should its number have been reused.
  local pid
  if [ -f "$state/ftp.pid" ]; then
    pid="$(cat "$state/ftp.pid")"
    if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q "ftp-test-server.py"; then
      kill "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$state"
}

case "$cmd" in
  stop)
    stop_server
    ;;
  start)
    stop_server
    /usr/bin/python3 -c "import pyftpdlib" 2>/dev/null || { echo "python3-pyftpdlib is not installed" >&2; exit 1; }
    mkdir -p "$state"
    state="$(cd "$state" && pwd)"
    # The server binds a port of the system's choosing and names it only once
    # it listens. It may not hold the caller's output open (ctest waits for it).
    setsid nohup /usr/bin/python3 "$(dirname "$0")/ftp-test-server.py" "$state" \
      < /dev/null > "$state/ftp.log" 2>&1 &
    echo $! > "$state/ftp.pid"
    # As long as it runs (the fixture's time limit bounds the wait).
    while :; do
      if [ -f "$state/server" ]; then
        echo "FTP test server: port $(cut -d' ' -f1 "$state/server")"
        exit 0
      fi
      kill -0 "$(cat "$state/ftp.pid")" 2>/dev/null || break
      sleep 0.1
    done
    echo "FTP test server did not start" >&2
    cat "$state/ftp.log" >&2 || true
    exit 1
    ;;
  *)
    echo "usage: $0 start|stop <state-dir>" >&2
    exit 2
    ;;
esac

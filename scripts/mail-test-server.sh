#!/usr/bin/env bash
# Starts or stops a private SMTP server (aiosmtpd) and POP3 server (dovecot)
# on 127.0.0.1 for the mail client tests. Mail accepted over SMTP is stored
# in the Maildir that the POP3 server serves for its one test user.
#   mail-test-server.sh start <state-dir>   writes "<smtp-port> <pop3-port>
#                                          <user> <password>" to <state-dir>/servers
#   mail-test-server.sh stop <state-dir>    stops both and removes the files
# KIV_NO_MAILSERVERS=1 makes both commands do nothing (the tests then skip).
set -euo pipefail

cmd="${1:-}"
state="${2:-}"
[ -n "$cmd" ] && [ -n "$state" ] || { echo "usage: $0 start|stop <state-dir>" >&2; exit 2; }
if [ "${KIV_NO_MAILSERVERS:-0}" = "1" ]; then
  echo "KIV_NO_MAILSERVERS=1: no mail test servers"
  exit 0
fi

stop_servers() {
  local files="$state"
  if [ -f "$state/files" ]; then files="$(cat "$state/files")"; fi
  local pids=""
  if [ -f "$state/smtp.pid" ]; then pids="$(cat "$state/smtp.pid")"; kill "$pids" 2>/dev/null || true; fi
  if [ -f "$files/run/master.pid" ]; then pids="$pids $(cat "$files/run/master.pid")"; fi
  if [ -f "$files/dovecot.conf" ]; then /usr/sbin/dovecot -c "$files/dovecot.conf" stop 2>/dev/null || true; fi
  # Their files go once both have ended.
  for pid in $pids; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  done
  case "$files" in /tmp/kiv-mailtest.*) rm -rf "$files" ;; esac
  rm -rf "$state"
}

case "$cmd" in
  stop)
    stop_servers
    ;;
  start)
    stop_servers
    command -v /usr/sbin/dovecot >/dev/null || { echo "dovecot-pop3d is not installed" >&2; exit 1; }
    /usr/bin/python3 -c "import aiosmtpd" 2>/dev/null || { echo "python3-aiosmtpd is not installed" >&2; exit 1; }
    mkdir -p "$state"
    state="$(cd "$state" && pwd)"
    # The servers' files: the password file, the mailbox and dovecot's own.
    # Run as root, dovecot reads them as its internal user, which may not be
    # able to pass through the folders above the state folder (a checkout
    # below a private folder): they then live in a folder of their own.
    files="$state"
    if [ "$(id -u)" -eq 0 ]; then
      files="$(mktemp -d /tmp/kiv-mailtest.XXXXXX)"
      chmod 755 "$files"
      echo "$files" > "$state/files"
    fi
    mkdir -p "$files/run" "$files/home/kivtest/Maildir"/{cur,new,tmp}
    read -r smtp_port pop_port < <(/usr/bin/python3 - <<'PY'
import socket
socks = []
for _ in range(2):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    socks.append(s)
print(*(s.getsockname()[1] for s in socks))
PY
)
    password="pw$RANDOM$RANDOM"
    uid="$(id -u)"; gid="$(id -g)"
    # The login and internal processes may not run as root.
    internal_user="$(id -un)"; internal_group="$(id -gn)"; login_user="$(id -un)"
    mail_uid="$uid"; mail_gid="$gid"
    if [ "$uid" -eq 0 ]; then
      internal_user=dovecot; internal_group=dovecot; login_user=dovenull
      # Mail is not read as root either: the mailbox belongs to the internal user.
      mail_uid="$(id -u dovecot)"; mail_gid="$(id -g dovecot)"
      chown -R "$mail_uid:$mail_gid" "$files/home"
    fi
    # Readable by the authentication process alone.
    echo "kivtest:{PLAIN}$password" > "$files/passwd"
    chmod 600 "$files/passwd"
    [ "$uid" -eq 0 ] && chown "$internal_user:$internal_group" "$files/passwd"
    cat > "$files/dovecot.conf" <<CONF
base_dir = $files/run
state_dir = $files/run
log_path = $files/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
first_valid_uid = 1
disable_plaintext_auth = no
auth_mechanisms = plain apop
mail_location = maildir:$files/home/%u/Maildir
default_internal_user = $internal_user
default_internal_group = $internal_group
default_login_user = $login_user
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $files/passwd
}
userdb {
  driver = static
  args = uid=$mail_uid gid=$mail_gid home=$files/home/%u
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $pop_port
  }
  inet_listener pop3s {
    port = 0
  }
}
service imap-login {
  inet_listener imap {
    port = 0
  }
}
service stats {
  unix_listener stats-reader {
    mode = 0600
  }
  unix_listener stats-writer {
    mode = 0600
  }
}
CONF
    # Neither server may hold the caller's output open (ctest waits for it).
    /usr/sbin/dovecot -c "$files/dovecot.conf" < /dev/null > "$files/dovecot.out" 2>&1
    setsid nohup /usr/bin/python3 -m aiosmtpd -n -l "127.0.0.1:$smtp_port" -c aiosmtpd.handlers.Mailbox \
      "$files/home/kivtest/Maildir" < /dev/null > "$state/smtp.log" 2>&1 &
    echo $! > "$state/smtp.pid"
    # Wait until both accept connections, as long as both run (the
    # fixture's time limit bounds the wait).
    while kill -0 "$(cat "$state/smtp.pid")" 2>/dev/null &&
      { [ ! -f "$files/run/master.pid" ] || kill -0 "$(cat "$files/run/master.pid")" 2>/dev/null; }; do
      if /usr/bin/python3 -c "
import socket,sys
for p in ($smtp_port, $pop_port):
    socket.create_connection(('127.0.0.1', p), 0.2).close()
" 2>/dev/null; then
        echo "$smtp_port $pop_port kivtest $password" > "$state/servers"
        echo "mail test servers: SMTP $smtp_port, POP3 $pop_port"
        exit 0
      fi
      sleep 0.1
    done
    echo "mail test servers did not start" >&2
    cat "$files/dovecot.log" "$state/smtp.log" >&2 || true
    exit 1
    ;;
  *)
    echo "usage: $0 start|stop <state-dir>" >&2
    exit 2
    ;;
esac

# A Firebird server on 127.0.0.1 for the tests of logins and host:path databases.
# Starts one only when none is listening, and then stops it again on exit.
# The test login is a setting: CARGAFOT_TEST_USER / CARGAFOT_TEST_PASSWORD.
: "${CARGAFOT_TEST_USER:=TESTER}"
: "${CARGAFOT_TEST_PASSWORD:=tester-pw}"
export CARGAFOT_TEST_USER CARGAFOT_TEST_PASSWORD
export CARGAFOT_TEST_SERVER=127.0.0.1

FB_STARTED_PID=""

fb_listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

fb_server_start() {
  if fb_listening; then
    echo "firebird: a server already listens on 127.0.0.1:3050; using it"
    fb_login_through_server
    return 0
  fi
  # The login is made on the security database through the embedded engine, before the
  # server holds that file.
  local sec=/var/lib/firebird/3.0/system/security3.fdb
  printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" \
    "$CARGAFOT_TEST_USER" "$CARGAFOT_TEST_PASSWORD" | isql-fb -q -user SYSDBA "$sec" >/dev/null
  /usr/sbin/firebird >/tmp/cargafot-firebird.log 2>&1 &
  FB_STARTED_PID=$!
  for _ in $(seq 1 100); do
    fb_listening && { echo "firebird: server started (pid $FB_STARTED_PID)"; return 0; }
    sleep 0.1
  done
  echo "firebird: the server did not start; see /tmp/cargafot-firebird.log" >&2
  return 1
}

# A server started by someone else (the package's own start, say) holds the security database, so the
# login is made through it as SYSDBA, on a scratch database, when the package's password is readable.
fb_login_through_server() {
  local pwfile=/etc/firebird/3.0/SYSDBA.password
  [ -r "$pwfile" ] || return 0
  local ISC_PASSWORD=""
  # shellcheck disable=SC1090
  . "$pwfile"
  [ -n "$ISC_PASSWORD" ] || return 0
  local scratch
  scratch=$(mktemp -d)
  chmod 0777 "$scratch"
  printf "CREATE DATABASE '127.0.0.1:%s/login.fdb' USER SYSDBA PASSWORD '%s';\nCREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\nDROP DATABASE;\n" \
    "$scratch" "$ISC_PASSWORD" "$CARGAFOT_TEST_USER" "$CARGAFOT_TEST_PASSWORD" | isql-fb -q >/dev/null 2>&1 \
    || echo "firebird: could not make the test login through the running server" >&2
  rm -rf "$scratch"
}

# The server now and then leaves a SIGTERM unanswered with nothing attached; the test databases
# are done with by then, so after a grace period it is killed rather than waited for forever.
# Still running: an ended child of this shell stays a zombie, which kill -0 still answers, until waited for.
fb_running() {
  local _pid _name state
  read -r _pid _name state _ 2>/dev/null </proc/"$1"/stat || return 1
  [ "$state" != Z ]
}

fb_server_stop() {
  if [ -n "$FB_STARTED_PID" ]; then
    kill "$FB_STARTED_PID" 2>/dev/null || true
    for _ in $(seq 1 200); do
      fb_running "$FB_STARTED_PID" || break
      sleep 0.1
    done
    if fb_running "$FB_STARTED_PID"; then
      echo "firebird: the server did not end on SIGTERM within 20 s; killing it" >&2
      kill -KILL "$FB_STARTED_PID" 2>/dev/null || true
    fi
    wait "$FB_STARTED_PID" 2>/dev/null || true
    FB_STARTED_PID=""
  fi
}

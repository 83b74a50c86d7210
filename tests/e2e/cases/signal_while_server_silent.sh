# SIGTERM while the program waits on a server that does not answer (a listener that accepts and
# never says a word): the close cannot run, so the program leaves by itself within a few seconds,
# with SIGTERM's status and a line saying so; a second signal ends it at once.
make_company --articles 1 --pictured-every 0

# Holds every connection open without a word; ends by itself after two minutes.
python3 -c '
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
s.settimeout(0.5)
print(s.getsockname()[1], flush=True)
held, end = [], time.time() + 120
while time.time() < end:
    try:
        held.append(s.accept()[0])
    except socket.timeout:
        pass
' >"$CASE_DIR/port" &
LISTENER=$!
wait_for 10 test -s "$CASE_DIR/port" || fail "the listener did not start"
port=$(cat "$CASE_DIR/port")
printf '127.0.0.1/%s:%s\r\n' "$port" "$CASE_DIR/contavo" >"$CASE_DIR/app/SERVIDORES.cfg"

# Connects to the silent server and checks that the step is still waiting on it.
start_waiting() {
  start_program
  connect SYSDBA demo 01
  sleep 2
  no_box_is_up || fail "the connection step ended with a box instead of waiting"
  ! program_ended || fail "the program ended while connecting"
}

start_waiting
kill -TERM "$PROGRAM"
expect_end 5 "SIGTERM while the server does not answer" 143
grep -q 'cargafot: SIGTERM: el cierre no terminó en 3 s; fin forzado' "$CASE_DIR/program.log" ||
  fail "no line on the forced end"

start_waiting
sent=$(now_ms)
kill -TERM "$PROGRAM"
sleep 0.5
kill -INT "$PROGRAM"
expect_end 5 "SIGTERM, then SIGINT while the server does not answer" 130
(($(now_ms) - sent < 2500)) || fail "the second signal did not end the program at once"
grep -q 'cargafot: SIGINT: segunda señal durante el cierre; fin forzado' "$CASE_DIR/program.log" ||
  fail "no line on the end by a second signal"

kill "$LISTENER" 2>/dev/null || true

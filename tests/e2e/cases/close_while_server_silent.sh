# The operator closes the window (Esc, the button, the close box) while the company's server has
# stopped answering: closing the connection would wait for good, so the program leaves by itself
# within a few seconds, with status 1 and a line naming the way. While the server answers, Esc
# ends it at once with status 0, as before. The server is the session's own, behind a relay that
# stops passing bytes when told to (relay.py); the database is made on the embedded engine first,
# and nothing holds it when the server opens it.
make_company --articles 1 --pictured-every 0
: "${CARGAFOT_TEST_USER:?}" "${CARGAFOT_TEST_PASSWORD:?}"

# A relay of its own for each run, since a frozen one stays frozen; the server list points at it
# (host/port:folder; the program appends /datos/01/contavo.fdb).
start_relay() {
  RELAY_DIR=$(mktemp -d "$CASE_DIR/relay-XXXXXX")
  python3 "$E2E/relay.py" 3050 "$RELAY_DIR/freeze" >"$RELAY_DIR/said" &
  RELAY=$!
  wait_for 10 test -s "$RELAY_DIR/said" || fail "the relay did not start"
  printf '127.0.0.1/%s:%s\r\n' "$(head -n 1 "$RELAY_DIR/said")" "$CASE_DIR/contavo" >"$CASE_DIR/app/SERVIDORES.cfg"
}
freeze_relay() {
  : >"$RELAY_DIR/freeze"
  wait_for 5 grep -qx frozen "$RELAY_DIR/said" || fail "the relay did not stop passing bytes"
}
# The server then rolls back and lets go of what the program had open.
stop_relay() {
  kill "$RELAY" 2>/dev/null || true
  wait "$RELAY" 2>/dev/null || true
}

# Connected for sure: F2 answers the empty folder field with its box, captioned Error, only once
# the connection is made (a failed one shows the application's error box instead, and F2 stays off).
start_connected_through_relay() {
  start_relay
  start_program
  connect "$CARGAFOT_TEST_USER" "$CARGAFOT_TEST_PASSWORD" 01
  keys F2
  wait_for 60 a_box_is_up || fail "no box after connecting and F2"
  [ -n "$(visible '^Error$')" ] || fail "not connected through the relay (a box other than F2's came up)"
  close_box
}

forced_ends() { grep -c 'fin forzado' "$CASE_DIR/program.log" || true; }

# While the server answers: a clean close, at once.
start_connected_through_relay
asked=$(now_ms)
keys Escape
expect_end 5 "Esc while the server answers" 0
echo "Esc while the server answers: ended in $(($(now_ms) - asked)) ms"
[ "$(forced_ends)" -eq 0 ] || fail "a forced end while the server answers"
stop_relay

# Each way with the server silent: cut short after the grace, and not before it.
close_by_esc() { keys Escape; }
close_by_button() { xdotool mousemove --window "$MAIN" 282 278 click 1; } # the bar at 252, the button at 250
close_by_close_box() { press_close_box "$MAIN"; }
for way in "esc|Esc" "button|Esc: Cancelar" "close_box|botón Cerrar"; do
  how=${way%%|*} said=${way#*|}
  start_connected_through_relay
  freeze_relay
  asked=$(now_ms)
  "close_by_$how"
  expect_end 7 "$said while the server does not answer" 1
  took=$(($(now_ms) - asked))
  echo "$said while the server does not answer: ended in $took ms"
  ((took >= 3000)) || fail "$said: ended after $took ms, before the grace"
  grep -qxF "cargafot: $said: el cierre no terminó en 3 s; fin forzado" "$CASE_DIR/program.log" ||
    fail "$said: no line on the forced end"
  stop_relay
done
[ "$(forced_ends)" -eq 3 ] || fail "$(forced_ends) forced ends for three closes"
